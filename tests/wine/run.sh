#!/usr/bin/env bash
# run.sh 64|32 [--expect-status N] PROGRAM.exe [ARGS...]: runs a Windows
# program under Wine in $WINEPREFIX, prints what it wrote and exits with its
# status. Its output goes to files first: node.exe under Wine fails with EBADF
# when stdout or stderr is a pipe. With --expect-status, a status other than N
# is reported in a line that tests fail on (CTest ignores the exit status of a
# test that it judges by its output). Wine gives 0 only for a Windows exit code
# of 0; other codes come back cut to 8 bits, or as 1 when their low byte is 0.
set -uo pipefail
case $1 in
  64) wine=/usr/lib/wine/wine64 ;;
  32) wine=/usr/lib/wine/wine ;;
  *) echo "run.sh: first argument must be 64 or 32" >&2; exit 2 ;;
esac
shift
expected=
if [ "${1-}" = --expect-status ]; then
  expected=$2
  shift 2
fi
: "${WINEPREFIX:?run.sh needs WINEPREFIX}"
export WINEDEBUG=-all WINEDLLOVERRIDES=winedbg.exe=d
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$wine" "$@" >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
if [ -n "$expected" ] && [ "$status" != "$expected" ]; then
  echo "run.sh: unexpected exit status $status (expected $expected)" >&2
fi
exit $status
