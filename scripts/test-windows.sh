#!/usr/bin/env bash
# Builds the Windows programs and tests them under Wine, in a Wine prefix of their own that is
# thrown away afterwards: the unit tests, and the real .exe against the Linux build's tests
# and results (tests/windows). Needs the Linux build in ./build, which it builds if missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh -DSHIPDRIFT_TESTS=ON
# The Linux build the Windows one is compared with (scripts/test.sh has just built it).
if [[ ! -x build/tests/frame-dump || ! -x build/tests/SteeringEndToEndTest ]]; then
  bash scripts/build.sh -DSHIPDRIFT_TESTS=ON
fi

export WINEDEBUG=-all
WINEPREFIX=$(mktemp -d)/prefix
export WINEPREFIX
trap 'wineserver -k 2>/dev/null || true; rm -rf "$(dirname "$WINEPREFIX")"' EXIT
echo "shipdrift Windows tests: preparing a Wine prefix"
wineboot -i >/dev/null 2>&1
wineserver -w
# A crash must end the program, not wait for someone to close Wine's crash dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
# One server for every test: started afresh for each program, the first OpenGL start is slow.
wineserver -p

ctest --test-dir build-windows --output-on-failure -j"$(nproc)"
