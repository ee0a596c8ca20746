#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64 (the `windows` CMake preset) into
# ./build-windows (or $BUILD_DIR), installing what is missing first: build-windows/shipdrift.exe
# is the demo, a console program linked statically, that runs on 64-bit Windows as it is (here:
# `wine build-windows/shipdrift.exe`). Extra arguments go to CMake's configure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows
bash scripts/build.sh windows "$@"
