#!/usr/bin/env bash
# Runs the real program on the display in $DISPLAY (scripts/lib/with-xvfb.sh gives it a private one) and
# checks it from the outside: its window, its silent console, its exit status, and that it keeps
# running and drawing through keys it ignores and odd window sizes.
# Usage: ProgramTest.sh <shipdrift binary> <close-request binary> [window instance name]
# (the instance name is shipdrift, or shipdrift.exe under Wine, which names windows after the .exe)
set -euo pipefail

program=$1
close_request=$2
instance=${3:-shipdrift}
source "$(dirname "$0")/../../scripts/lib/window.sh"
work=$(mktemp -d)
pid=""
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# Starts the program and sets $window to the one top-level window it opens.
start() {
  "$program" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  window=$(wait_for_window "$instance" 20 "$pid") || fail "no window appeared, or the program ended first"
}

# Waits for the program to end after $1, which must leave status 0 and nothing on the console.
expect_clean_end() {
  expect_status_zero "$pid" "$1"
  pid=""
  [[ ! -s $work/stdout ]] || fail "wrote to stdout: $(head -c 500 "$work/stdout")"
  [[ ! -s $work/stderr ]] || fail "wrote to stderr: $(head -c 500 "$work/stderr")"
}

snapshot() { import -window "$window" rgb:- 2>/dev/null | md5sum; }

expect_drawing() {
  local before
  before=$(snapshot)
  sleep 0.3
  [[ $(snapshot) != "$before" ]] || fail "the window stopped changing $1"
}

# --- Window, odd input, then Escape ---
start
geometry=$(xwininfo -id "$window")
grep -q 'Width: 1024$' <<<"$geometry" || fail "window width: $(grep Width <<<"$geometry")"
grep -q 'Height: 768$' <<<"$geometry" || fail "window height: $(grep Height <<<"$geometry")"
title=$(xprop -id "$window" WM_NAME)
[[ $title == 'WM_NAME(STRING) = ' || $title == 'WM_NAME(STRING) = ""' ]] || fail "window title: $title"
expect_drawing "after start"

xdotool windowfocus --sync "$window"
xdotool key --delay 5 a Z 1 F1 F5 F12 Down Page_Up Page_Down Home End Insert Tab Return space \
  BackSpace Delete shift+a ctrl+c alt+x Shift_L Control_R
xdotool keyup Left keyup Up            # releases that had no press
xdotool keydown Left keydown Right keydown Up
sleep 0.6                              # long enough for the server to repeat the held keys
xdotool keyup Right keyup Left keyup Up keydown Down keyup Down
for size in "1 1" "1025 3" "3 900" "2500 1500" "1024 768"; do
  # shellcheck disable=SC2086
  xdotool windowsize "$window" $size 2>/dev/null || fail "the window vanished on resizing to $size"
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null || fail "the program ended during the odd input"
expect_drawing "after the odd input"
# Without a window manager, Wine may hand the X focus elsewhere while its window is resized.
xdotool windowfocus --sync "$window"
xdotool key Escape
expect_clean_end "Escape"

# --- Close request from the window system ---
start
"$close_request" "$window"
expect_clean_end "a close request"
