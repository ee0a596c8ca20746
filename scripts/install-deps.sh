#!/usr/bin/env bash
# Installs the Debian packages that one purpose needs, only those missing:
#   install-deps.sh run          build and run the demo
#   install-deps.sh test         build and run every test: all the groups below
#   install-deps.sh package      build and check the packages, redraw the icons and the manual
#                                page (includes run)
#   install-deps.sh web          build the web page and run its browser tests
#   install-deps.sh windows      cross-build for Windows and test the .exe under Wine
#   install-deps.sh screenshot   redraw docs/screenshot.png (includes run)
#   install-deps.sh bench        build and run the benchmarks (includes run)
#   install-deps.sh reliability  the fuzz, storm, soak and valgrind scripts (includes run)
# Says first whether it can install at all, then what it installs; silent when everything is
# there already.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

run_packages=(
  cmake g++ make
  libglut-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev
  xvfb xauth  # the virtual display that the demo suggests where there is none
)
# The unit tests and the display tests that drive a window from outside.
unit_test_packages=(libgtest-dev libgmock-dev)
window_tool_packages=(xdotool x11-utils imagemagick)
# Packing, and the checks each package's ecosystem makes: lintian, the desktop entry's and
# AppStream's validators; the icons' and the manual page's renderers; icoutils reads the .exe's
# resources back.
package_packages=(
  dpkg-dev file fakeroot desktop-file-utils librsvg2-bin lintian appstream icoutils pandoc
)
# The web page: emscripten builds it, pandoc its explanation page, rsvg-convert its icons,
# Chromium and Firefox with Node.js (npm for puppeteer-core and axe-core) test it.
web_packages=(
  emscripten node-terser pandoc librsvg2-bin chromium firefox-esr python3 python3-brotli
)
# Debian's nodejs and npm, unless a Node.js that brings its own npm is there already (it
# conflicts with Debian's npm package).
node_packages=()
command -v node >/dev/null && command -v npm >/dev/null || node_packages=(nodejs npm)
# Cross-building for Windows (MinGW-w64, GoogleTest's sources) and testing the .exe under Wine
# on a private Xvfb; icoutils reads its icon and version back.
windows_packages=(
  cmake make g++-mingw-w64-x86-64-posix googletest
  wine wine64
  xvfb xauth "${window_tool_packages[@]}" icoutils
)
sanitizer_packages=(clang-14 libclang-rt-14-dev)

case "${1:-test}" in
  run) install_missing_packages "${run_packages[@]}" ;;
  package) install_missing_packages "${run_packages[@]}" "${package_packages[@]}" ;;
  web) install_missing_packages "${web_packages[@]}" xvfb xauth "${node_packages[@]}" ;;
  windows) install_missing_packages "${windows_packages[@]}" ;;
  screenshot) install_missing_packages "${run_packages[@]}" xdotool imagemagick ;;
  bench) install_missing_packages "${run_packages[@]}" libbenchmark-dev ;;
  reliability)
    install_missing_packages "${run_packages[@]}" "${unit_test_packages[@]}" "${sanitizer_packages[@]}" \
      valgrind xdotool x11-utils
    ;;
  test)
    # A desktop for the tests: a window manager (openbox) beside the X tools.
    install_missing_packages "${run_packages[@]}" "${unit_test_packages[@]}" "${package_packages[@]}" \
      "${web_packages[@]}" "${node_packages[@]}" "${windows_packages[@]}" "${sanitizer_packages[@]}" \
      libbenchmark-dev openbox valgrind locales
    # The number formatting is checked under a German locale, which writes a decimal comma.
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
      as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
    ;;
  *) echo "usage: $0 [run|test|package|web|windows|screenshot|bench|reliability]" >&2; exit 2 ;;
esac
