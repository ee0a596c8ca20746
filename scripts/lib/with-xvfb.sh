#!/usr/bin/env bash
# Runs a command against a private Xvfb on a free display number and stops the server after.
# XVFB_SCREEN sets the screen geometry (default 2560x1600x24, room for wide and tall windows).
set -euo pipefail

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-2560x1600x24}" -nolisten tcp -noreset \
  3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT

for _ in $(seq 100); do
  [[ -s "$display_file" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
display=$(head -n1 "$display_file")
[[ -n "$display" ]] || { echo "Xvfb gave no display number" >&2; exit 1; }

DISPLAY=":$display" "$@"
