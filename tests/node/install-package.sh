#!/usr/bin/env bash
# install-package.sh PACKAGE_DIR APP_DIR: packs the addon package as it would
# be published and installs it into a fresh application in APP_DIR.
set -euo pipefail
package_dir=$1 app_dir=$2
rm -rf "$app_dir"
mkdir -p "$app_dir"
cd "$app_dir"
tarball=$(npm pack "$package_dir" --pack-destination "$app_dir" --silent)
echo '{ "name": "app", "private": true }' > package.json
# The package declares os win32; --force lets npm install it on this machine.
npm install --force --no-audit --no-fund --silent "./$tarball"
echo "installed $tarball in $app_dir"
