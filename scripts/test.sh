#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test suite:
# the native unit tests (plain and under sanitizers) and the Windows builds'
# tests in their real hosts under Wine.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh || exit 1

failed=()
for preset in native native-sanitize win-x64 win-x86; do
  echo "=== $preset"
  cmake --workflow --preset "$preset" || failed+=("$preset")
done
if ((${#failed[@]})); then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all test suites passed"
