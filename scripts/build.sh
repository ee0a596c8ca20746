#!/usr/bin/env bash
# Configures and builds into ./build (or $BUILD_DIR); extra arguments go to CMake's configure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
build_dir=${BUILD_DIR:-build}
[[ -f $build_dir/CMakeCache.txt ]] || echo "shipdrift set-up: configuring a build in $build_dir/"
cmake -S . -B "$build_dir" "$@" >/dev/null
quiet_build "$build_dir" -j"$(nproc)"
