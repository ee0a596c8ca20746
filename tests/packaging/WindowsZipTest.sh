#!/usr/bin/env bash
# Builds the Windows release twice, in two build folders one after the other, and packs each
# into its zip: the two zips must be the same bytes. Checks what the zip holds and the icon and
# version resources inside the .exe, unpacks it and runs the .exe under Wine on the display in
# $DISPLAY (scripts/lib/with-xvfb.sh gives it a private one): its window must appear with the
# program's icon, Escape must end it with status 0, and it must write nothing, neither to its
# console nor beside itself. Wine runs in a throwaway prefix.
# Usage: WindowsZipTest.sh <source directory> <version>
set -euo pipefail

source_dir=$(realpath "$1")
version=$2
work=$(mktemp -d)
pid=""
export WINEPREFIX=$work/wine WINEDEBUG=-all
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -d $WINEPREFIX ]] && wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$source_dir/scripts/lib/window.sh"
source "$source_dir/scripts/lib/packages.sh"
require_commands x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix wine:wine wrestool:icoutils \
  icotool:icoutils convert:imagemagick xdotool:xdotool xprop:x11-utils

# --- The zip, built twice: the same bytes from two build folders ---
# build_zip <name>: the Windows release build in $work/<name>, packed into $work/<name>-zip;
# prints the zip's path.
build_zip() {
  BUILD_DIR=$work/$1 bash "$source_dir/scripts/build.sh" windows-release >"$work/$1.log" 2>&1 ||
    fail "the Windows release build in $work/$1 failed: $(tail -n 20 "$work/$1.log")"
  pack_build "$work/$1" ZIP "$work/$1-zip" || fail "cpack could not pack $work/$1"
}
zip=$(build_zip first)
same_package "$zip" "$(build_zip second)" || fail "two builds of the same source give different zips"
[[ $(basename "$zip") == "shipdrift-$version-win64.zip" ]] || fail "unexpected zip name $(basename "$zip")"

# --- What it holds: the static console .exe, its README and the licence, at the root ---
files=$'LICENSE.txt\nREADME-windows.txt\nshipdrift.exe'
listing=$(cmake -E tar tf "$zip" | LC_ALL=C sort)
[[ $listing == "$files" ]] || fail "the zip holds:
$listing"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
cmp -s "$work/unpacked/LICENSE.txt" "$source_dir/LICENSE" || fail "LICENSE.txt in the zip is not LICENSE"
exe=$work/unpacked/shipdrift.exe
file "$exe" | grep -q 'PE32+ executable (console) x86-64' || fail "not a 64-bit console program: $(file "$exe")"
# Static: it may import only DLLs that come with Windows, not MinGW's runtime nor a GLUT.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }')
! grep -iE '^(lib|freeglut|glut)' <<<"$imports" || fail "the .exe needs DLLs that Windows lacks"

# --- Its resources, read back: the icon and the version ---
# The icon Explorer shows is the first icon group, which the kit gives the window too: every
# image of packaging/shipdrift.ico, bit for bit.
[[ $(wrestool --list --type=14 "$exe") == "--type=14 --name='OFAPPICON' "* ]] ||
  fail "the .exe's first icon group is not ofAppIcon: $(wrestool --list "$exe")"
mkdir "$work/icon-exe" "$work/icon-source"
wrestool --extract --type=14 --name=OFAPPICON "$exe" --output="$work/icon-exe/shipdrift.ico"
icotool --extract --output="$work/icon-exe" "$work/icon-exe/shipdrift.ico" && rm "$work/icon-exe/shipdrift.ico"
icotool --extract --output="$work/icon-source" "$source_dir/packaging/shipdrift.ico"
diff -r "$work/icon-exe" "$work/icon-source" >/dev/null || fail "the .exe's icon is not packaging/shipdrift.ico"

wrestool --extract --raw --type=16 "$exe" >"$work/version.res"
# version_string <name>: the value that follows <name> in the version's string table.
version_string() { strings --encoding=l "$work/version.res" | awk -v name="$1" 'found { print; exit } $0 == name { found = 1 }'; }
[[ $(version_string FileVersion) == "$version" ]] || fail "FileVersion is '$(version_string FileVersion)', not $version"
[[ $(version_string ProductVersion) == "$version" ]] || fail "ProductVersion is '$(version_string ProductVersion)', not $version"
[[ $(version_string ProductName) == shipdrift ]] || fail "ProductName is '$(version_string ProductName)'"
[[ $(version_string OriginalFilename) == shipdrift.exe ]] || fail "OriginalFilename is '$(version_string OriginalFilename)'"
[[ -n $(version_string FileDescription) ]] || fail "the .exe has no FileDescription"
[[ $(version_string LegalCopyright) == *"the shipdrift developers"*MIT* ]] ||
  fail "LegalCopyright names no holder and licence: '$(version_string LegalCopyright)'"
# The numeric file and product versions, which Windows compares: after the fixed block's
# signature, its own version, then the file and the product version, each as two words of
# major.minor and patch.0.
IFS=. read -r major minor patch <<<"$version"
expected=$(printf '%08x %08x %08x %08x' $((major << 16 | minor)) $((patch << 16)) $((major << 16 | minor)) $((patch << 16)))
numbers=$(od -An -tx4 -v -w4 "$work/version.res" | awk '$1 == "feef04bd" { getline; for (i = 0; i < 4; i++) { getline; printf "%s%s", (i ? " " : ""), $1 } exit }')
[[ $numbers == "$expected" ]] || fail "the fixed file and product versions are $numbers, not $expected ($version)"

# --- Wine: a fresh prefix that shows no crash dialog ---
wineboot -i >/dev/null 2>&1 && wineserver -w
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
# A persistent server, or the first GL program waits for its start-up again.
wineserver -p

(cd "$work/unpacked" && exec wine shipdrift.exe) >"$work/console" 2>&1 &
pid=$!

# Wine names its windows' class after the .exe.
window=$(wait_for_window 'shipdrift\.exe' 20 "$pid") ||
  fail "shipdrift.exe opened no window under Wine, or ended first: $(head -c 500 "$work/console")"

# The window's icon as Wine hands it to X (_NET_WM_ICON: width, height, then ARGB pixels, for
# each size): every image must be the icon's image of that size, bit for bit.
# icon_images: one line per image of the window's icon, "width height pixel...".
icon_images() {
  xprop -notype -id "$window" 32c _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON = //p' | tr -d , |
    awk '{ for (i = 1; i <= NF; i += 2 + $i * $(i + 1)) { line = $i " " $(i + 1); for (k = 0; k < $i * $(i + 1); k++) line = line " " $(i + 2 + k); print line } }'
}
# png_image <png>: the same line for a PNG.
png_image() {
  convert "$1" -depth 8 rgba:- | od -An -tu1 -v |
    awk -v size="$(identify -format '%w %h' "$1")" '{ for (i = 1; i <= NF; i++) b[n++] = $i }
      END { printf "%s", size; for (p = 0; p < n; p += 4) printf " %.0f", b[p + 3] * 16777216 + b[p] * 65536 + b[p + 1] * 256 + b[p + 2]; print "" }'
}
for _ in $(seq 100); do
  [[ -n $(icon_images) ]] && break
  sleep 0.1
done
[[ -n $(icon_images) ]] || fail "the window under Wine has no icon"
while read -r width height _; do
  image=$(ls "$work/icon-source"/*_"${width}x${height}"x32.png 2>/dev/null) || fail "the window's icon has a ${width}x${height} image that shipdrift.ico lacks"
  [[ $(icon_images | grep "^$width $height ") == "$(png_image "$image")" ]] ||
    fail "the window's ${width}x${height} icon is not shipdrift.ico's"
done < <(icon_images)

end_with_escape "$window" "$pid"
pid=""
[[ ! -s $work/console ]] || fail "shipdrift.exe wrote to its console: $(head -c 500 "$work/console")"
[[ $(ls -A "$work/unpacked" | LC_ALL=C sort) == "$files" ]] ||
  fail "shipdrift.exe wrote files beside itself: $(ls -A "$work/unpacked")"

echo "the Windows zip unpacks and runs under Wine"
