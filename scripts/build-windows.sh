#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64 into ./build-windows (or $BUILD_DIR),
# installing what is missing first: build-windows/shipdrift.exe is the demo, a console program
# linked statically, that runs on 64-bit Windows as it is. Extra arguments go to CMake's
# configure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
bash scripts/install-deps.sh windows
build_dir=${BUILD_DIR:-build-windows}
# The toolchain is chosen once, when the build directory is made.
toolchain=()
[[ -f $build_dir/CMakeCache.txt ]] || toolchain=(--toolchain cmake/toolchain-mingw-w64-x86_64.cmake)
cmake -S . -B "$build_dir" "${toolchain[@]}" "$@" >/dev/null
quiet_build "$build_dir" -j"$(nproc)"
