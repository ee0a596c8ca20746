# Shell pieces shared by the project's scripts. Source it; it defines functions only.

# Runs a command as root: directly when we are root, through sudo otherwise.
as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "shipdrift set-up: installing packages needs root. Run this as root, or install sudo." >&2
    exit 1
  fi
}

# Installs the named Debian packages that are not installed yet, saying what it does.
install_missing_packages() {
  local missing=() package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "shipdrift set-up: installing ${#missing[@]} Debian packages: ${missing[*]}"
  echo "shipdrift set-up: updating the package lists"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o Dpkg::Progress-Fancy=0 "${missing[@]}" | grep --line-buffered -E '^(Get:|Setting up)' || true
}

# Builds with CMake, showing what it compiles and links (with the percentage done), warnings and
# errors, but none of the lines about targets that are already up to date: silent when nothing
# needs building. Arguments as for `cmake --build`.
quiet_build() {
  cmake --build "$@" -- --no-print-directory |
    { grep --line-buffered -vE '^\[ *[0-9]+%\] Built target|^Consolidate compiler generated|^Scanning dependencies' || true; }
}
