#!/usr/bin/env bash
# relink.sh CMAKE BINARY_DIR TARGET FILE...: has the build link TARGET again, in a
# later second than before, and checks that each FILE the link makes (the
# image and its copies) comes out byte for byte as it was. The files that were
# there are put back afterwards, so the build is left as it was.
set -uo pipefail
cmake=$1 binary_dir=$2 target=$3
shift 3
files=("$@")

build() {
  local log
  log=$("$cmake" --build "$binary_dir" --target "$target" 2>&1) || { echo "$log"; exit 2; }
}

# Both links must be of the same inputs.
build
aside=$(mktemp -d)
restore() {
  for i in "${!files[@]}"; do
    [ -e "$aside/$i" ] && mv -f "$aside/$i" "${files[i]}"
  done
  rm -rf "$aside"
}
trap restore EXIT
# Without its files the target is out of date: the build links it again.
for i in "${!files[@]}"; do
  mv "${files[i]}" "$aside/$i" || exit 2
done
# Into another second than the first link, so that a time stamp would differ.
sleep 1.1
build

status=0
for i in "${!files[@]}"; do
  if cmp -s "$aside/$i" "${files[i]}"; then
    echo "same: ${files[i]}"
  else
    echo "differs from the earlier link: ${files[i]}"
    echo "  bytes that differ (offset from 1, earlier, now; octal):"
    cmp -l "$aside/$i" "${files[i]}" 2>&1 | head -n 8 | sed 's/^/  /'
    status=1
  fi
done
exit $status
