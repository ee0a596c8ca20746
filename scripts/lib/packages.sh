# Shell pieces for making and comparing the packages (scripts/package.sh and the package tests).
# Source it after common.sh; it defines functions only.

# require_commands <command>:<Debian package>...: fails with one line naming the package to
# install for the first command that is missing.
require_commands() {
  local pair
  for pair in "$@"; do
    command -v "${pair%%:*}" >/dev/null ||
      fail "${pair%%:*} is missing: install the Debian package ${pair#*:}"
  done
}

# Packs the build in $1 with CPack generator $2 into the folder $3, quietly: on failure it prints
# cpack's output, whose last lines say why (a maintainer without an address is refused there),
# and returns 1. Prints the package's path.
pack_build() {
  local build_dir=$1 generator=$2 out=$3 log
  log=$(mktemp)
  rm -rf "$out/_CPack_Packages"
  if ! cpack --config "$build_dir/CPackConfig.cmake" -G "$generator" -B "$out" >"$log" 2>&1; then
    grep -v '^$' "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -rf "$out/_CPack_Packages" "$log"
  ls "$out"/shipdrift*."${generator,,}"
}

# Unpacks a .deb (control files in DEBIAN/ included) or a .zip into the new folder $2.
unpack_package() {
  mkdir -p "$2"
  case $1 in
    *.deb) dpkg-deb --raw-extract "$1" "$2" ;;
    *.zip) (cd "$2" && cmake -E tar xf "$(realpath "$1")") ;;
  esac
}

# Lists a package's archive records: names, modes, owners, sizes and time stamps, in stored order.
package_records() {
  case $1 in
    *.deb) ar tv "$1" && dpkg-deb --ctrl-tarfile "$1" | tar tv --full-time && dpkg-deb --fsys-tarfile "$1" | tar tv --full-time ;;
    *.zip) cmake -E tar tvf "$1" ;;
  esac
}

# Succeeds when the packages $1 and $2 are the same bytes. Otherwise says, on stderr, which
# files inside differ, or (when every file is the same) how the archives' records differ, and
# returns 1.
same_package() {
  cmp -s "$1" "$2" && return 0
  local work differing
  work=$(mktemp -d)
  unpack_package "$1" "$work/first"
  unpack_package "$2" "$work/second"
  differing=$(cd "$work" && diff -rq first second)
  if [[ -n $differing ]]; then
    echo "$(basename "$1") differs between the two builds, in: $differing" >&2
  else
    echo "$(basename "$1") holds the same files in both builds, but its records differ:" >&2
    diff <(package_records "$1") <(package_records "$2") >&2
  fi
  rm -rf "$work"
  return 1
}
