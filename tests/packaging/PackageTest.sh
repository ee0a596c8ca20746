#!/usr/bin/env bash
# Installs the program the ways a user would and checks what lands: `cmake --install` into a
# temporary prefix, and the Debian package, read field by field, checked by lintian and
# AppStream's validator, then installed into a throwaway dpkg root and removed again. The package
# is built twice from this source, in two build folders one after the other, and must be the same
# bytes both times. Each installed program is started as a user would, on the display in
# $DISPLAY (scripts/lib/with-xvfb.sh gives it a private one): by the command of its menu entry's
# Exec line and by name from PATH. Its window must appear with the class the entry names, Escape
# must end it with status 0, and it must write no files.
# Usage: PackageTest.sh <build directory> <source directory> <version>
set -euo pipefail

build=$(realpath "$1")
source_dir=$(realpath "$2")
version=$3
# The packages' time stamps are checked as cpack derives them, not as a caller may have set them.
unset SOURCE_DATE_EPOCH
work=$(mktemp -d)
pid=""
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$source_dir/scripts/lib/window.sh"
source "$source_dir/scripts/lib/packages.sh"
require_commands desktop-file-validate:desktop-file-utils rsvg-convert:librsvg2-bin icotool:icoutils \
  pandoc:pandoc identify:imagemagick lintian:lintian appstreamcli:appstream dpkg-shlibdeps:dpkg-dev \
  xdotool:xdotool xprop:x11-utils

# Everything the program installs, relative to the prefix, and the mode each file must have.
installed_files="bin/shipdrift 755
share/applications/shipdrift.desktop 644
share/doc/shipdrift/changelog.gz 644
share/doc/shipdrift/copyright 644
share/icons/hicolor/64x64/apps/shipdrift.png 644
share/icons/hicolor/scalable/apps/shipdrift.svg 644
share/man/man1/shipdrift.1.gz 644
share/metainfo/org.example.shipdrift.metainfo.xml 644"

# Prints every file and link under $1 with its mode, as in $installed_files, sorted.
files_with_modes() {
  (cd "$1" && find . \( -type f -o -type l \) -printf '%P %m\n' | LC_ALL=C sort)
}

# Starts the installed program with PATH=$1:$PATH from an empty home and working directory, by
# the command that follows ($2...), and checks its window, its end and what it left.
run_installed() {
  local bin_dir=$1 found home=$work/home
  shift
  found=$(PATH="$bin_dir:$PATH" command -v "$1")
  [[ $found == "$bin_dir/shipdrift" ]] || fail "'$*' starts '$found', not the installed $bin_dir/shipdrift"
  rm -rf "$home" && mkdir "$home"
  (cd "$home" && HOME=$home PATH="$bin_dir:$PATH" exec "$@") >"$work/console" 2>&1 &
  pid=$!

  local window
  window=$(wait_for_window shipdrift 10 "$pid") ||
    fail "$found opened no window of instance shipdrift, or ended first: $(head -c 500 "$work/console")"

  # The menu entry's StartupWMClass ties the window to the entry: a window without that class
  # is one the desktop cannot match.
  local class
  class=$(xprop -id "$window" WM_CLASS 2>&1)
  [[ $class == 'WM_CLASS(STRING) = "shipdrift", "shipdrift"' ]] ||
    fail "the window's class does not match StartupWMClass=shipdrift: $class"

  end_with_escape "$window" "$pid"
  pid=""
  [[ ! -s $work/console ]] || fail "$found wrote to its console: $(head -c 500 "$work/console")"
  [[ -z $(ls -A "$home") ]] || fail "$found wrote files: $(cd "$home" && find . | head)"
}

# --- cmake --install into a temporary prefix ---
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
[[ $(files_with_modes "$prefix") == "$installed_files" ]] ||
  fail "cmake --install put these files in the prefix:
$(files_with_modes "$prefix")
expected:
$installed_files"

# The menu entry: valid, with the keys a desktop uses to show, start and match the program.
entry=$prefix/share/applications/shipdrift.desktop
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $validation"
[[ -z $validation ]] || fail "desktop-file-validate is not silent: $validation"
for line in 'Type=Application' 'Name=Ship drift' 'Exec=shipdrift' 'Icon=shipdrift' \
  'Terminal=false' 'Categories=Education;Physics;' 'StartupWMClass=shipdrift'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
done
[[ $(grep -c '^Comment=..*' "$entry") -eq 1 ]] || fail "the desktop entry needs one Comment line"

# The icons: the PNG is the SVG rendered at 64 pixels, the two ship colours on white; the
# Windows icon is the SVG rendered at the usual sizes.
icon=$prefix/share/icons/hicolor/64x64/apps/shipdrift.png
[[ $(identify -format '%w %h' "$icon") == "64 64" ]] || fail "the PNG icon is not 64 × 64"
mkdir "$work/rendered"
bash "$source_dir/packaging/make-icons.sh" "$work/rendered"
[[ $(convert "$icon" rgba:- | md5sum) == $(convert "$work/rendered/shipdrift-64.png" rgba:- | md5sum) ]] ||
  fail "the PNG icon is not the SVG as rendered now: run packaging/make-icons.sh"
cmp -s "$source_dir/packaging/shipdrift.ico" "$work/rendered/shipdrift.ico" ||
  fail "packaging/shipdrift.ico is not the SVG as rendered now: run packaging/make-icons.sh"
[[ $(icotool --list "$work/rendered/shipdrift.ico" | sed -E 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=32.*/\1x\2/' | xargs) == \
  "16x16 24x24 32x32 48x48 64x64 256x256" ]] || fail "the Windows icon lacks a usual size: $(icotool --list "$work/rendered/shipdrift.ico")"
colours=$(convert "$icon" -format %c histogram:info:-)
for colour in '#0000FFFF' '#FF0000FF' '#FFFFFFFF'; do
  grep -q "$colour" <<<"$colours" || fail "the PNG icon has no pixel of $colour"
done

# run_as_user <bin directory> <desktop entry>: by the entry's Exec command (its field codes, such
# as %f, dropped: the program takes no files), then by its bare name from PATH.
run_as_user() {
  local exec_command=()
  read -ra exec_command <<<"$(sed -n 's/^Exec=//p' "$2")"
  exec_command=("${exec_command[@]//%[a-zA-Z]/}")
  run_installed "$1" "${exec_command[@]}"
  run_installed "$1" shipdrift
}
run_as_user "$prefix/bin" "$entry"

# The licence: a Debian copyright file in the machine-readable format, whose text is LICENSE's.
copyright=$prefix/share/doc/shipdrift/copyright
[[ $(head -n1 "$copyright") == 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]] ||
  fail "the copyright file is not in the machine-readable format: $(head -n1 "$copyright")"
for line in 'Upstream-Name: shipdrift' 'Files: *' 'Copyright: 2026 the shipdrift developers' 'License: Expat'; do
  grep -qxF "$line" "$copyright" || fail "the copyright file lacks the line $line"
done
[[ $(sed -n 's/^ //p' "$copyright" | sed 's/^\.$//') == $(sed -n '/^Permission/,$p' "$source_dir/LICENSE") ]] ||
  fail "the copyright file's licence text is not LICENSE's"
grep -qxF 'Copyright (c) 2026 the shipdrift developers' "$source_dir/LICENSE" || fail "LICENSE names no copyright holder"

# The manual page: the committed roff is its Markdown source as rendered now, and the installed
# page carries the version and the changelog's date, and renders with no complaint from groff.
bash "$source_dir/packaging/make-manual-page.sh" "$work/rendered/shipdrift.1.in"
cmp -s "$source_dir/packaging/shipdrift.1.in" "$work/rendered/shipdrift.1.in" ||
  fail "packaging/shipdrift.1.in is not shipdrift.1.md as rendered now: run packaging/make-manual-page.sh"
release_date=$(date --utc --date "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Date)" +%F)
manual=$prefix/share/man/man1/shipdrift.1.gz
[[ $(zcat "$manual" | grep '^\.TH') == ".TH \"SHIPDRIFT\" \"1\" \"$release_date\" \"shipdrift $version\" \"User Commands\"" ]] ||
  fail "the manual page's title line is $(zcat "$manual" | grep '^\.TH')"
rendered_manual=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>"$work/man.log")
[[ ! -s $work/man.log ]] || fail "groff complains about the manual page: $(cat "$work/man.log")"
for heading in NAME SYNOPSIS DESCRIPTION KEYS OPTIONS 'EXIT STATUS' ENVIRONMENT 'SEE ALSO'; do
  grep -qx "$heading" <<<"$rendered_manual" || fail "the manual page has no $heading section"
done

# --- The Debian package, built twice: the same bytes from two build folders ---
# build_deb <name>: the release build in $work/<name>, packed into $work/<name>-deb; prints the
# package's path.
build_deb() {
  BUILD_DIR=$work/$1 bash "$source_dir/scripts/build.sh" release >"$work/$1.log" 2>&1 ||
    fail "the release build in $work/$1 failed: $(tail -n 20 "$work/$1.log")"
  pack_build "$work/$1" DEB "$work/$1-deb" || fail "cpack could not pack $work/$1"
}
deb=$(build_deb first)
second_deb=$(build_deb second)
same_package "$deb" "$second_deb" || fail "two builds of the same source give different packages"
[[ $(basename "$deb") == "shipdrift_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "unexpected package file name $(basename "$deb")"

# Every time stamp in the package is the last commit's time; without git history, the changelog's.
# package_times <deb>: the distinct times of the control and data archives' members, in UTC.
package_times() {
  { dpkg-deb --ctrl-tarfile "$1" && dpkg-deb --fsys-tarfile "$1"; } | TZ=UTC tar -tv --full-time |
    awk '{ print $4, $5 }' | sort -u
}
if commit_time=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null); then
  [[ $(package_times "$deb") == "$(TZ=UTC date --date "@$commit_time" '+%F %T')" ]] ||
    fail "the package's time stamps are not the last commit's: $(package_times "$deb" | xargs)"
fi
changelog_time=$(TZ=UTC date --date "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Date)" '+%F %T')
no_history_deb=$(GIT_DIR=$work/no-history pack_build "$work/first" DEB "$work/no-history") ||
  fail "cpack could not pack a source without git history"
[[ $(package_times "$no_history_deb") == "$changelog_time" ]] ||
  fail "without git history the time stamps are not the changelog's $changelog_time: $(package_times "$no_history_deb" | xargs)"

# lintian, as Debian runs it on an upload: no error and no warning. Each remaining informational
# tag must be named, with its reason, in docs/install.md.
lintian --display-info "$deb" >"$work/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$work/lintian.log" | grep -E '^[EW]: ' &&
  fail "lintian finds errors or warnings in the package"
while read -r tag; do
  grep -qF "\`$tag\`" "$source_dir/docs/install.md" || fail "lintian's tag $tag is not explained in docs/install.md"
done < <(awk '/^I: / { print $3 }' "$work/lintian.log" | sort -u)

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == shipdrift ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not the project's $version"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture: $(field Architecture)"
[[ $(field Section) == science ]] || fail "Section: $(field Section)"
# The project itself, at the domain reserved for examples, unless the packer names themself.
[[ $(field Maintainer) == "the shipdrift developers <shipdrift@example.org>" ]] || fail "Maintainer: $(field Maintainer)"
packer_deb=$(SHIPDRIFT_MAINTAINER="A Packer <packer@example.org>" pack_build "$work/first" DEB "$work/packer") ||
  fail "cpack refused the maintainer 'A Packer <packer@example.org>'"
[[ $(dpkg-deb -f "$packer_deb" Maintainer) == "A Packer <packer@example.org>" ]] ||
  fail "SHIPDRIFT_MAINTAINER gave the Maintainer $(dpkg-deb -f "$packer_deb" Maintainer)"
for maintainer in "A Packer" "A Packer <>" "A Packer <packer>" "<packer@example.org>" "A Packer packer@example.org"; do
  if SHIPDRIFT_MAINTAINER=$maintainer pack_build "$work/first" DEB "$work/refused" >/dev/null 2>"$work/refused.log"; then
    fail "cpack packed with the maintainer '$maintainer'"
  fi
  grep -qxF "shipdrift packages: the maintainer '$maintainer' is not a name and an address: set SHIPDRIFT_MAINTAINER=\"Name <user@host.domain>\"" "$work/refused.log" ||
    fail "the refusal of '$maintainer' does not say why: $(cat "$work/refused.log")"
  ! ls "$work"/refused/*.deb 2>/dev/null || fail "a package was made with the maintainer '$maintainer'"
done
[[ $(field Description | wc -l) -ge 2 ]] || fail "the description needs a summary and a long text"
if field Description | awk 'length > 80 { found = 1 } END { exit !found }'; then
  fail "description lines longer than 80 characters"
fi

# Depends is what dpkg-shlibdeps derives from the packed binary, and names the libraries the
# window needs.
dpkg-deb -x "$deb" "$work/unpacked"
mkdir -p "$work/shlibdeps/debian" && touch "$work/shlibdeps/debian/control"
derived=$(cd "$work/shlibdeps" && dpkg-shlibdeps -O "$work/unpacked/usr/bin/shipdrift" 2>/dev/null)
depends=$(field Depends)
[[ -n $depends && "shlibs:Depends=$depends" == "$derived" ]] ||
  fail "Depends is '$depends'; dpkg-shlibdeps derives '$derived'"
for library in 'libc6 ' 'libstdc\+\+6 ' 'libglut3' 'libopengl0|libgl1' 'libglx0|libgl1' ; do
  grep -qE "(^|, )($library)" <<<"$depends" || fail "Depends names no $library: $depends"
done

# Its files: the same as the prefix install under /usr, owned by root, the program stripped.
packed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6, $1, $2 }' | LC_ALL=C sort)
expected_packed=$(while read -r path mode; do
  [[ $mode == 755 ]] && perms=-rwxr-xr-x || perms=-rw-r--r--
  echo "./usr/$path $perms root/root"
done <<<"$installed_files" | LC_ALL=C sort)
[[ $packed == "$expected_packed" ]] || fail "the package holds:
$packed
expected:
$expected_packed"
odd_dirs=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")')
[[ -z $odd_dirs ]] || fail "directories with odd owners or modes: $odd_dirs"
file "$work/unpacked/usr/bin/shipdrift" | grep -q ', stripped' || fail "the packed program is not stripped"

# AppStream: the package's tree passes the validator with no error or warning, and the metadata
# names the project's version and release date, the menu entry it launches, and the screenshot
# at its real size.
appstreamcli validate-tree --no-net "$work/unpacked" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate-tree: $(cat "$work/appstream.log")"
! grep -E '^ *[EW]: ' "$work/appstream.log" || fail "appstreamcli finds errors or warnings"
metainfo=$work/unpacked/usr/share/metainfo/org.example.shipdrift.metainfo.xml
for line in '<id>org.example.shipdrift</id>' '<launchable type="desktop-id">shipdrift.desktop</launchable>' \
  "<release version=\"$version\" date=\"$release_date\"/>" '<content_rating type="oars-1.1"/>' \
  '<metadata_license>MIT</metadata_license>' '<project_license>MIT</project_license>'; do
  grep -qF "$line" "$metainfo" || fail "the AppStream data lacks $line"
done
[[ -f $work/unpacked/usr/share/applications/shipdrift.desktop ]] || fail "the launchable desktop entry is not in the package"
screenshot=$(identify -format 'width="%w" height="%h"' "$source_dir/docs/screenshot.png")
grep -qE "<image type=\"source\" $screenshot>https://[^<]+/screenshot\.png</image>" "$metainfo" ||
  fail "the AppStream screenshot is not docs/screenshot.png ($screenshot): $(grep '<image' "$metainfo")"
cmp -s "$work/unpacked/usr/share/applications/shipdrift.desktop" "$source_dir/packaging/shipdrift.desktop" ||
  fail "the packed desktop entry differs from packaging/shipdrift.desktop"

# --- dpkg -i and dpkg -r in a throwaway root ---
# Its package database knows the packages installed on this machine (their records, not their
# files), so dpkg checks the derived Depends against real Debian packages, with no --force.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
awk -v RS= -v ORS='\n\n' '/\nStatus: install ok installed\n/' /var/lib/dpkg/status >"$root/var/lib/dpkg/status"
touch "$root/var/lib/dpkg/available"
as_dpkg_root=()
[[ $(id -u) -eq 0 ]] || as_dpkg_root=(fakeroot)
dpkg_in_root() { "${as_dpkg_root[@]}" dpkg --root="$root" --log=/dev/null "$@"; }

dpkg_in_root -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
[[ $(dpkg-query --root="$root" -W -f='${Status}' shipdrift) == "install ok installed" ]] ||
  fail "dpkg does not list shipdrift as installed"
[[ $(files_with_modes "$root" | grep -v '^var/') == $(sed 's|^|usr/|' <<<"$installed_files") ]] ||
  fail "dpkg -i put these files in the root:
$(files_with_modes "$root" | grep -v '^var/')"
run_as_user "$root/usr/bin" "$root/usr/share/applications/shipdrift.desktop"

dpkg_in_root -r shipdrift >"$work/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$work/dpkg.log")"
left=$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -print)
[[ -z $left ]] || fail "dpkg -r left behind: $left"

echo "install rules, desktop entry, icons and the Debian package are fine"
