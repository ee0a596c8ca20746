#!/usr/bin/env bash
# The real program where it cannot open its window: no DISPLAY, a display with no X server
# behind it, and an X server without OpenGL (GLX). Each must end with one line on stderr that
# names the program and says what to do, a non-zero exit status and no signal (no abort, no core).
# Usage: BadDisplayTest.sh <shipdrift binary>
set -euo pipefail

program=$(realpath "$1")
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect_clear_failure <what> <command...>
expect_clear_failure() {
  local what=$1 status=0
  shift
  "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  local problem=""
  if ((status == 0)); then problem="exit status 0"
  elif ((status >= 128)); then problem="ended by signal $((status - 128))"
  elif [[ -s $work/stdout ]]; then problem="wrote to stdout"
  elif [[ $(wc -l <"$work/stderr") -ne 1 ]]; then problem="not one line on stderr"
  # The program's name, the problem, then what to do, ending with a command that runs it.
  elif [[ $(cat "$work/stderr") != "shipdrift: cannot open its window: $what. "*"DISPLAY"*": xvfb-run "*" $program" ]]; then
    problem="unclear message"
  fi
  if [[ -n $problem ]]; then
    echo "FAIL ($what): $problem; status $status; stderr:" >&2
    sed 's/^/  /' "$work/stderr" >&2
    failures=$((failures + 1))
  fi
}

expect_clear_failure "DISPLAY is not set" env -u DISPLAY "$program"

# A display number with no server: no socket and no lock file for it.
number=90
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
expect_clear_failure "no X server answers at DISPLAY=:$number" env DISPLAY=":$number" "$program"

# The server's display number is known only inside, so the expected line is matched there.
XVFB_ARGS="-extension GLX" "$here/../../scripts/lib/with-xvfb.sh" bash -c '
  "$1" 2>"$2/inner-stderr" >"$2/inner-stdout"; echo $? >"$2/status"; echo "$DISPLAY" >"$2/display"' _ "$program" "$work"
display=$(cat "$work/display")
expect_clear_failure "the X server at DISPLAY=$display offers no OpenGL (no GLX extension)" \
  bash -c 'cat "$1/inner-stdout"; cat "$1/inner-stderr" >&2; exit "$(cat "$1/status")"' _ "$work"

((failures == 0)) && echo "bad displays: every case ends with one clear line"
((failures == 0))
