#!/usr/bin/env bash
# Configures and builds into ./build (or $BUILD_DIR); extra arguments go to CMake's configure.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" -- --no-print-directory | { grep -vE '^\[ *[0-9]+%\]|^Consolidate compiler generated' || true; }
