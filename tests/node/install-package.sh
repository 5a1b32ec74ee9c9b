#!/usr/bin/env bash
# install-package.sh PACKAGE_DIR ADDON APP_DIR: packs the addon package as it
# would be published, with ADDON (the image the build produced) as its
# bindings.node, and installs it into a fresh application in APP_DIR.
set -euo pipefail
package_dir=$1 addon=$2 app_dir=$3
rm -rf "$app_dir"
mkdir -p "$app_dir"
cd "$app_dir"
cp -r "$package_dir" staged
mkdir -p staged/build/Release
cp "$addon" staged/build/Release/bindings.node
tarball=$(npm pack ./staged --silent)
echo '{ "name": "app", "private": true }' > package.json
# The package declares os win32; --force lets npm install it on this machine.
npm install --force --no-audit --no-fund --silent "./$tarball"
name=$(basename "$package_dir")
cmp "$addon" "node_modules/$name/build/Release/bindings.node"
echo "installed $tarball in $app_dir"
