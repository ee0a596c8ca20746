#!/usr/bin/env bash
# Installs the Debian packages that one purpose needs, only those missing:
#   install-deps.sh run    build and run the demo
#   install-deps.sh test   build and run every test (includes run and web)
#   install-deps.sh web    build the web page and run its browser tests
# Silent when everything is there already.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

run_packages=(
  cmake g++ make
  libglut-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev x11-utils
)
# The web page: emscripten builds it, Chromium and Node.js (with npm for puppeteer-core) test it.
web_packages=(
  emscripten chromium python3
)
# Debian's nodejs and npm, unless a Node.js that brings its own npm is there already (it
# conflicts with Debian's npm package).
install_node() {
  command -v node >/dev/null && command -v npm >/dev/null || install_missing_packages nodejs npm
}
test_packages=(
  "${run_packages[@]}"
  "${web_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick
  clang-14 libclang-rt-14-dev valgrind
  locales
)

case "${1:-test}" in
  run) install_missing_packages "${run_packages[@]}" ;;
  web)
    install_missing_packages "${web_packages[@]}" xvfb xauth
    install_node
    ;;
  test)
    install_missing_packages "${test_packages[@]}"
    install_node
    # The number formatting is checked under a German locale, which writes a decimal comma.
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
      as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
    ;;
  *) echo "usage: $0 [run|test|web]" >&2; exit 2 ;;
esac
