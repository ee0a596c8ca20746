#!/usr/bin/env bash
# Builds the Windows programs and tests them under Wine, in a Wine prefix of their own that is
# thrown away afterwards: the unit tests, and the real .exe against the Linux build's tests
# and results (tests/windows). Needs the Linux build in ./build, which it builds if missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
bash scripts/build-windows.sh
# The Linux build the Windows one is compared with (scripts/test.sh has just built it).
if [[ ! -x build/tests/frame-dump || ! -x build/tests/steering-end-to-end-test ]]; then
  bash scripts/build.sh debug
fi

source scripts/lib/wine-prefix.sh
start_wine_prefix
ctest --preset windows -j"$(build_jobs)" | keep_talking "running the Windows tests under Wine"
