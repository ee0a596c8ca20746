#!/usr/bin/env bash
# The set-up as a newcomer meets it, on a machine where nothing is installed: scripts/install-deps.sh
# run against stand-ins for dpkg-query, id and apt-get on a PATH of their own (without sudo), so that
# nothing is installed for real.
# Usage: SetupScriptTest.sh <repository root>
set -euo pipefail

root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$root/scripts/lib/common.sh"

# A PATH with the few real tools the scripts use, and the stand-ins.
bin=$work/bin
mkdir -p "$bin"
for tool in bash dirname grep env cat tr sort uniq; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
# Says a package is installed only if it is listed in $INSTALLED.
cat >"$bin/dpkg-query" <<'SH'
#!/bin/bash
package=${*: -1}
[[ " $INSTALLED " == *" $package "* ]] && printf 'install ok installed' || exit 1
SH
cat >"$bin/id" <<'SH'
#!/bin/bash
echo "$USER_ID"
SH
# apt-get writes its arguments to a log and, for an install, what the real one prints per package.
cat >"$bin/apt-get" <<SH
#!/bin/bash
echo "\$*" >>"$work/apt.log"
[[ \$1 == install ]] || exit 0
for package in "\$@"; do
  [[ \$package == -* || \$package == install || \$package == Dpkg::* ]] && continue
  echo "Get:1 http://deb.debian.org/debian bookworm/main amd64 \$package amd64 1.0 [10 kB]"
  echo "Unpacking \$package (1.0) ..."
  echo "Setting up \$package (1.0) ..."
done
SH
# No German locale yet; localedef only notes that it was asked to make one.
printf '#!/bin/bash\necho C.UTF-8\n' >"$bin/locale"
printf '#!/bin/bash\necho "localedef $*" >>"%s/apt.log"\n' "$work" >"$bin/localedef"
chmod +x "$bin"/*

# run_deps <user id> <installed packages> [group]
run_deps() {
  env -i PATH="$bin" USER_ID="$1" INSTALLED="$2" bash "$root/scripts/install-deps.sh" "${3:-run}" \
    >"$work/stdout" 2>"$work/stderr"
}

# --- A user who is not root, on a machine without sudo ---
status=0
run_deps 1000 "" || status=$?
((status != 0)) || fail "exit status 0 without a way to become root"
((status != 127)) || fail "exit status 127, as for a missing command"
grep -q 'needs root. Run this as root, or install sudo' "$work/stderr" ||
  fail "no plain word on what is needed: $(cat "$work/stderr")"
grep -q 'command not found' "$work/stderr" && fail "a bare shell error: $(cat "$work/stderr")"
[[ ! -s $work/stdout ]] || fail "said something before that it cannot install: $(cat "$work/stdout")"
[[ ! -e $work/apt.log ]] || fail "apt-get ran without root"

# --- Root, nothing installed: says what it installs, then shows each package's progress ---
run_deps 0 "" || fail "install as root failed: $(cat "$work/stderr")"
grep -q '^shipdrift set-up: installing [0-9]* Debian packages and what they need: cmake g++ make ' "$work/stdout" ||
  fail "does not say what it installs: $(cat "$work/stdout")"
grep -q '^shipdrift set-up: updating the package lists' "$work/stdout" || fail "silent while updating the lists"
for step in Get: Unpacking 'Setting up'; do
  grep -q "^$step.*libglut-dev" "$work/stdout" || fail "no '$step' line per package: $(cat "$work/stdout")"
done
install_line=$(grep '^install ' "$work/apt.log")
for tool in libgtest-dev libbenchmark-dev clang-14 valgrind openbox; do
  [[ " $install_line " != *" $tool "* ]] || fail "running the demo installs the test tool $tool"
done

# --- Each group installs what its scripts need, each package once, and none of the heavy rest ---
# group, packages it must install, packages it must leave alone (comma-separated)
while read -r group wanted unwanted; do
  rm -f "$work/apt.log"
  run_deps 0 "" "$group" || fail "install-deps.sh $group failed: $(cat "$work/stderr")"
  install_line=$(grep '^install ' "$work/apt.log")
  announced=$(grep -o 'what they need: .*' "$work/stdout")
  for list in "$install_line" "$announced"; do
    repeated=$(tr ' ' '\n' <<<"$list" | sort | uniq -d)
    [[ -z $repeated ]] || fail "install-deps.sh $group names these more than once: $repeated"
  done
  for package in ${wanted//,/ }; do
    [[ " $install_line " == *" $package "* ]] || fail "install-deps.sh $group does not install $package"
  done
  for package in ${unwanted//,/ }; do
    [[ " $install_line " != *" $package "* ]] || fail "install-deps.sh $group installs $package"
  done
done <<'GROUPS'
run         libglut-dev,xvfb                                libgtest-dev,clang-14,openbox,wine,emscripten,chromium
screenshot  libglut-dev,xdotool,imagemagick                 libgtest-dev,wine,emscripten,chromium,nodejs
bench       libglut-dev,libbenchmark-dev                    wine,emscripten,chromium,nodejs
reliability libgtest-dev,clang-14,valgrind,xdotool          wine,emscripten,chromium,nodejs
package     dpkg-dev,desktop-file-utils,lintian,appstream,icoutils,pandoc libgtest-dev,wine,emscripten,chromium
web         emscripten,chromium,nodejs,npm                  libgtest-dev,wine,clang-14
windows     g++-mingw-w64-x86-64-posix,wine,googletest,icoutils emscripten,chromium,clang-14
test        libgtest-dev,openbox,emscripten,chromium,nodejs,npm,g++-mingw-w64-x86-64-posix,wine,imagemagick,clang-14 -
GROUPS
grep -q '^localedef -i de_DE' "$work/apt.log" || fail "the test set-up makes no German locale"

# --- Root, some packages there: only the missing ones ---
rm -f "$work/apt.log"
run_deps 0 "cmake g++ make libx11-dev" || fail "install as root failed: $(cat "$work/stderr")"
install_line=$(grep '^install ' "$work/apt.log")
[[ " $install_line " != *" cmake "* && " $install_line " == *" libglut-dev "* ]] ||
  fail "installs other than the missing packages: $install_line"

# --- Everything there: silent, nothing run ---
rm -f "$work/apt.log"
everything="cmake g++ make libglut-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev xvfb xauth"
run_deps 1000 "$everything" || fail "failed with everything installed: $(cat "$work/stderr")"
[[ ! -s $work/stdout && ! -s $work/stderr ]] || fail "not silent with everything installed: $(cat "$work/stdout" "$work/stderr")"
[[ ! -e $work/apt.log ]] || fail "apt-get ran with everything installed"
echo "set-up script: all cases pass"
