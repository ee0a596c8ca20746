#!/usr/bin/env bash
# Builds the Windows programs and tests them under Wine, in a Wine prefix of their own that is
# thrown away afterwards: the unit tests, and the real .exe against the Linux build's tests
# and results (tests/windows). Needs the Linux build in ./build, which it builds if missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh -DSHIPDRIFT_TESTS=ON
# The Linux build the Windows one is compared with (scripts/test.sh has just built it).
if [[ ! -x build/tests/frame-dump || ! -x build/tests/steering-end-to-end-test ]]; then
  bash scripts/build.sh -DSHIPDRIFT_TESTS=ON
fi

source scripts/lib/wine-prefix.sh
start_wine_prefix
ctest --test-dir build-windows --output-on-failure -j"$(nproc)"
