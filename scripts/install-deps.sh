#!/usr/bin/env bash
# Installs the Debian packages that one purpose needs, only those missing:
#   install-deps.sh run    build and run the demo
#   install-deps.sh test   build and run every test (includes run)
#   install-deps.sh package   build the packages, redraw the PNG icon (includes run; test includes it)
# Silent when everything is there already.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

run_packages=(
  cmake g++ make
  libglut-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev
  xvfb xauth  # the virtual display that the demo suggests where there is none
)
package_packages=(
  dpkg-dev file fakeroot desktop-file-utils librsvg2-bin
)
test_packages=(
  "${run_packages[@]}"
  "${package_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  xdotool imagemagick
  # a desktop for the tests: a window manager, and a second window (xmessage) with the X tools
  openbox x11-utils
  clang-14 libclang-rt-14-dev valgrind
  locales
)

case "${1:-test}" in
  run) install_missing_packages "${run_packages[@]}" ;;
  package) install_missing_packages "${run_packages[@]}" "${package_packages[@]}" ;;
  test)
    install_missing_packages "${test_packages[@]}"
    # The number formatting is checked under a German locale, which writes a decimal comma.
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
      as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
    ;;
  *) echo "usage: $0 [run|package|test]" >&2; exit 2 ;;
esac
