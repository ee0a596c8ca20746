#!/usr/bin/env bash
# Installs the Debian packages that one purpose needs, only those missing:
#   install-deps.sh run       build and run the demo
#   install-deps.sh test      build and run every test (includes all the others)
#   install-deps.sh package   build the packages, redraw the PNG icon (includes run)
#   install-deps.sh web       build the web page and run its browser tests
#   install-deps.sh windows   cross-build for Windows and test the .exe under Wine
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
# The web page: emscripten builds it, pandoc its explanation page, Chromium and Firefox with
# Node.js (npm for puppeteer-core) test it.
web_packages=(
  emscripten pandoc chromium firefox-esr python3
)
# Debian's nodejs and npm, unless a Node.js that brings its own npm is there already (it
# conflicts with Debian's npm package).
install_node() {
  command -v node >/dev/null && command -v npm >/dev/null || install_missing_packages nodejs npm
}
# Cross-building for Windows and testing the .exe under Wine on a private Xvfb.
windows_packages=(
  cmake make g++-mingw-w64-x86-64-posix googletest
  wine wine64
  xvfb xauth xdotool x11-utils imagemagick
)
test_packages=(
  "${run_packages[@]}"
  "${package_packages[@]}"
  "${web_packages[@]}"
  "${windows_packages[@]}"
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
  web)
    install_missing_packages "${web_packages[@]}" xvfb xauth
    install_node
    ;;
  windows) install_missing_packages "${windows_packages[@]}" ;;
  test)
    install_missing_packages "${test_packages[@]}"
    install_node
    # The number formatting is checked under a German locale, which writes a decimal comma.
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
      as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
    ;;
  *) echo "usage: $0 [run|package|web|windows|test]" >&2; exit 2 ;;
esac
