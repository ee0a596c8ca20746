#!/usr/bin/env bash
# Renders docs/screenshot.png: builds, starts the demo in a private Xvfb, steers it with a
# scripted key sequence and captures its window. Stalls of the program (SIGSTOP, SIGCONT) stand
# in for a window drag: each becomes one long step, where the two integrators part the most,
# so the picture shows both ships apart rather than one on top of the other.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh screenshot
bash scripts/build.sh release
program="$PWD/${BUILD_DIR:-build-release}/shipdrift"
output="$PWD/docs/screenshot.png"
mkdir -p docs

if [[ "${1:-}" != --inside-xvfb ]]; then
  exec scripts/lib/with-xvfb.sh bash "$0" --inside-xvfb
fi

source scripts/lib/window.sh
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(wait_for_window shipdrift 10 "$pid") || { echo "the demo's window did not appear" >&2; exit 1; }

# Without a window manager the window sits at (-1, -1), partly off screen and unreadable.
xdotool windowmove --sync "$window" 0 0 windowfocus --sync "$window" mousemove --sync 512 384

stall() {
  kill -STOP "$pid"
  sleep "$1"
  kill -CONT "$pid"
  sleep 0.05
}

sleep 1
xdotool keydown Up
sleep 0.3
xdotool keydown Left keyup Left
for _ in 1 2 3; do stall 0.1; done
xdotool keyup Up
sleep 0.6

import -window "$window" "$output"
xdotool key Escape
wait "$pid"
trap - EXIT
echo "wrote $output"
