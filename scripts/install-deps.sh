#!/usr/bin/env bash
# Installs what building and testing need, skipping what is already there:
# Debian's cross compilers, Wine (64- and 32-bit), CMake tools, GoogleTest and,
# where the machine has none, Node.js with npm;
# the npm build dependencies; and the Windows node.exe hosts for the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ libgtest-dev googletest
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine64 wine32:i386 python3-pefile
)
missing=()
command -v npm >/dev/null || missing+=(nodejs npm)
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm ci checks every package against the integrity in the lock file; the
# copies of package.json and the lock file left in node_modules say what was
# installed, so that a change to either installs again.
install_locked() {
  local dir=$1; shift
  local manifests=("$dir/package.json" "$dir/package-lock.json")
  local installed=$dir/node_modules/.installed-from
  if ! cat "${manifests[@]}" | cmp -s - "$installed"; then
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund "$@")
    cat "${manifests[@]}" > "$installed"
  fi
}
install_locked .
# The Windows hosts declare os win32; --force lets npm unpack them here.
install_locked tests/hosts --force
