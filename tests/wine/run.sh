#!/usr/bin/env bash
# run.sh 64|32 PROGRAM.exe [ARGS...]: runs a Windows program under Wine in
# $WINEPREFIX and prints what it wrote. Its output goes to files first: node.exe
# under Wine fails with EBADF when stdout or stderr is a pipe. Wine cuts exit
# codes to 8 bits, so callers judge the run by the result lines it printed.
set -uo pipefail
case $1 in
  64) wine=/usr/lib/wine/wine64 ;;
  32) wine=/usr/lib/wine/wine ;;
  *) echo "run.sh: first argument must be 64 or 32" >&2; exit 2 ;;
esac
shift
: "${WINEPREFIX:?run.sh needs WINEPREFIX}"
export WINEDEBUG=-all WINEDLLOVERRIDES=winedbg.exe=d
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$wine" "$@" >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
exit $status
