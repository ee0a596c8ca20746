# Shell pieces for scripts that drive a program's window on an X display. Source it.

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Prints the id of the viewable window whose instance name (WM_CLASS) is $1, once it appears.
# Gives up after $2 seconds (default 10), or as soon as process $3, when given, has ended.
wait_for_window() {
  local instance=$1 seconds=${2:-10} pid=${3:-} window tenth
  for ((tenth = 0; tenth < seconds * 10; ++tenth)); do
    window=$(xdotool search --onlyvisible --classname "^$instance\$" 2>/dev/null | head -n1 || true)
    if [[ -n $window ]]; then
      echo "$window"
      return 0
    fi
    [[ -z $pid ]] || kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s for process $1, a child of this shell, to end after $2 (what was done to it),
# and fails unless it ended with status 0.
expect_status_zero() {
  local pid=$1 after=$2 status=0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "still running 10 s after $after"
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || fail "exit status $status after $after"
}

# Types Escape into window $1 and expects process $2 to end on it with status 0.
end_with_escape() {
  xdotool windowfocus --sync "$1" key Escape
  expect_status_zero "$2" Escape
}
