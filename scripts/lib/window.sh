# Shell pieces for scripts that drive a program's window on an X display. Source it.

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
