#!/usr/bin/env bash
# make-prefix.sh DIR: a fresh Wine prefix in DIR for 64- and 32-bit programs,
# reporting Windows 10 (Node refuses older versions) and with the crash dialog
# off, so that a crashing test ends instead of waiting for a debugger.
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=winedbg.exe=d
# A server still running for an old prefix here (an interrupted run) goes first.
if [ -d "$prefix" ]; then /usr/lib/wine/wineserver --kill 2>/dev/null || true; fi
rm -rf "$prefix"
mkdir -p "$prefix"
wine64=/usr/lib/wine/wine64
"$wine64" wineboot --init
"$wine64" reg add 'HKCU\Software\Wine' /v Version /d win10 /f
"$wine64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
/usr/lib/wine/wineserver -w
