# Shell pieces shared by the project's scripts. Source it; it defines functions only.

# Ends the script with status 1 and one line, "FAIL: " and the arguments, on stderr.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Fails with one line saying so unless this shell can run commands as root (root, or sudo).
require_root() {
  [[ $(id -u) -eq 0 ]] || command -v sudo >/dev/null && return 0
  echo "shipdrift set-up: installing packages needs root. Run this as root, or install sudo." >&2
  exit 1
}

# Runs a command as root: directly when we are root, through sudo otherwise.
as_root() {
  require_root
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

# Installs the named Debian packages that are not installed yet, saying what it does: first
# whether it can at all, then the packages (each once), apt's own count and size, and a line for
# every package fetched, unpacked and set up.
install_missing_packages() {
  local missing=() package status
  for package in "$@"; do
    [[ " ${missing[*]} " == *" $package "* ]] && continue
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  require_root
  echo "shipdrift set-up: installing ${#missing[@]} Debian packages and what they need: ${missing[*]}"
  echo "shipdrift set-up: updating the package lists"
  as_root apt-get update -qq | keep_talking "updating the package lists"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o Dpkg::Progress-Fancy=0 "${missing[@]}" |
    { grep --line-buffered -E '^([0-9]+ upgraded|Need to get|After this operation|Get:|Unpacking|Setting up|Processing triggers)' || true; } |
    keep_talking "installing packages"
}

# A filter that passes its input through line by line and, whenever 20 s pass without a line,
# says "shipdrift: still <what> (N s)", so that a long quiet step never leaves the terminal
# silent. Use it at the end of a pipeline: command | keep_talking "<what>".
keep_talking() {
  local what=$1 line quiet=0 status
  while :; do
    if IFS= read -r -t 20 line; then
      printf '%s\n' "$line"
      quiet=0
    else
      status=$?
      if ((status > 128)); then
        quiet=$((quiet + 20))
        echo "shipdrift: still $what (${quiet} s)"
      else
        [[ -z $line ]] || printf '%s' "$line"
        return 0
      fi
    fi
  done
}

# How many jobs a build or a test run starts at once, everywhere: one per processor, or
# SHIPDRIFT_JOBS.
build_jobs() { echo "${SHIPDRIFT_JOBS:-$(nproc)}"; }

# Builds with CMake, build_jobs at a time, showing what it compiles and links (with the
# percentage done), warnings and errors, but none of the lines about targets that are already up
# to date: silent when nothing needs building. Arguments as for `cmake --build`.
quiet_build() {
  cmake --build "$@" -j"$(build_jobs)" -- --no-print-directory |
    { grep --line-buffered -vE '^\[ *[0-9]+%\] Built target|^Consolidate compiler generated|^Scanning dependencies' || true; }
}
