#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64 (the `windows` CMake preset) into
# ./build-windows (or $BUILD_DIR), installing what is missing first: build-windows/shipdrift.exe
# is the demo, a console program linked statically, that runs on 64-bit Windows as it is (here:
# `wine build-windows/shipdrift.exe`). A first argument that names a preset builds that one
# instead (windows-release, windows-bench); further arguments go to CMake's configure.
#   build-windows.sh [preset] [configure arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=windows
if [[ -n ${1:-} && ${1:-} != -* ]]; then
  preset=$1
  shift
fi
bash scripts/install-deps.sh windows
bash scripts/build.sh "$preset" "$@"
