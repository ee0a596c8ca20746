#!/usr/bin/env bash
# Configures and builds with one of the CMake presets in CMakePresets.json (default `debug`, in
# ./build): every build of the project goes through here, the web page's (preset `web`, configured
# through emcmake) included. BUILD_DIR builds elsewhere, TARGETS="a b" builds only those targets,
# extra arguments go to CMake's configure.
#   build.sh [preset] [configure arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
preset=debug
if [[ -n ${1:-} && ${1:-} != -* ]]; then
  preset=$1
  shift
fi
directory=()
[[ -z ${BUILD_DIR:-} ]] || directory=(-B "$BUILD_DIR")
configure=(cmake)
[[ $preset != web ]] || configure=(emcmake cmake)
configured=$("${configure[@]}" --preset "$preset" "${directory[@]}" "$@" 2>&1) || { echo "$configured" >&2; exit 1; }
build_dir=$(sed -n 's/^-- Build files have been written to: //p' <<<"$configured")
targets=()
for target in ${TARGETS:-}; do targets+=(--target "$target"); done
quiet_build "$build_dir" "${targets[@]}" | keep_talking "building in $build_dir"
