#!/usr/bin/env bash
# Installs the Debian packages that one purpose needs, only those missing:
#   install-deps.sh run    build and run the demo
#   install-deps.sh windows   cross-build for Windows and test the .exe under Wine
#   install-deps.sh test   build and run every test (includes run and windows)
# Silent when everything is there already.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

run_packages=(
  cmake g++ make
  libglut-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev x11-utils
)
# Cross-building for Windows and testing the .exe under Wine on a private Xvfb.
windows_packages=(
  cmake make g++-mingw-w64-x86-64-posix googletest
  wine wine64
  xvfb xauth xdotool x11-utils imagemagick
)
test_packages=(
  "${run_packages[@]}"
  "${windows_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick
  clang-14 libclang-rt-14-dev valgrind
  locales
)

case "${1:-test}" in
  run) install_missing_packages "${run_packages[@]}" ;;
  windows) install_missing_packages "${windows_packages[@]}" ;;
  test)
    install_missing_packages "${test_packages[@]}"
    # The number formatting is checked under a German locale, which writes a decimal comma.
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
      as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
    ;;
  *) echo "usage: $0 [run|windows|test]" >&2; exit 2 ;;
esac
