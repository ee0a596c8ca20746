#!/usr/bin/env bash
# Runs a command against a private Xvfb on a free display number and stops the server after.
#   with-xvfb.sh [--window-manager] command...
# --window-manager also runs openbox on it, for tests of what a desktop does to a window.
# XVFB_SCREEN sets the screen geometry (default 2560x1600x24, room for wide and tall windows);
# XVFB_ARGS adds server arguments (e.g. "-extension GLX" for a server without OpenGL).
set -euo pipefail

window_manager=false
if [[ "${1:-}" == --window-manager ]]; then
  window_manager=true
  shift
fi

display_file=$(mktemp)
# shellcheck disable=SC2086  # XVFB_ARGS is a list of words
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-2560x1600x24}" -nolisten tcp -noreset ${XVFB_ARGS:-} \
  3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
cleanup() {
  if [[ -n $wm_pid ]]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -f "$display_file"
}
trap cleanup EXIT

for _ in $(seq 100); do
  [[ -s "$display_file" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
display=$(head -n1 "$display_file")
[[ -n "$display" ]] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$display"

if $window_manager; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  # A window manager announces itself on the root window once it manages the screen (openbox
  # does so a little before it handles map requests). On a busy machine that can take many
  # seconds; going on without one would test a desktop that is not there.
  for ((tenth = 0; ; ++tenth)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm_pid" 2>/dev/null || { echo "openbox did not start" >&2; exit 1; }
    ((tenth < 600)) || { echo "openbox did not take the screen within 60 s" >&2; exit 1; }
    sleep 0.1
  done
fi

"$@"
