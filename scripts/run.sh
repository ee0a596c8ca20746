#!/usr/bin/env bash
# Installs what is missing, builds, and starts the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
bash scripts/build.sh -DSHIPDRIFT_TESTS=OFF

if [[ -z "${DISPLAY:-}" ]] || ! xdpyinfo >/dev/null 2>&1; then
  cat >&2 <<MSG
The demo opens a window and needs a display, but none is reachable${DISPLAY:+ at DISPLAY=$DISPLAY}.
Run it from a desktop session, or under a virtual display:
  xvfb-run -s '-screen 0 1024x768x24' build/shipdrift
MSG
  exit 1
fi
exec build/shipdrift
