#!/usr/bin/env bash
# Packs the Windows cross-build into its zip, checks what the zip holds, unpacks it and runs the
# .exe under Wine on the display in $DISPLAY (scripts/lib/with-xvfb.sh gives it a private one):
# its window must appear, Escape must end it with status 0, and it must write nothing, neither
# to its console nor beside itself. Wine runs in a throwaway prefix.
# Usage: WindowsZipTest.sh <Windows build directory>
set -euo pipefail

build=$(realpath "$1")
work=$(mktemp -d)
pid=""
export WINEPREFIX=$work/wine WINEDEBUG=-all
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -d $WINEPREFIX ]] && wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# --- The zip: the static console .exe and its README at the root, nothing else ---
cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
zips=("$work"/cpack/*.zip)
[[ ${#zips[@]} -eq 1 && -f ${zips[0]} ]] || fail "cpack made no single .zip: ${zips[*]}"
zip=${zips[0]}
[[ $(basename "$zip") =~ ^shipdrift-[0-9]+\.[0-9]+\.[0-9]+-win64\.zip$ ]] ||
  fail "unexpected zip name $(basename "$zip")"
listing=$(cmake -E tar tf "$zip" | LC_ALL=C sort)
[[ $listing == $'README-windows.txt\nshipdrift.exe' ]] || fail "the zip holds:
$listing"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
exe=$work/unpacked/shipdrift.exe
file "$exe" | grep -q 'PE32+ executable (console) x86-64' || fail "not a 64-bit console program: $(file "$exe")"
# Static: it may import only DLLs that come with Windows, not MinGW's runtime nor a GLUT.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }')
! grep -iE '^(lib|freeglut|glut)' <<<"$imports" || fail "the .exe needs DLLs that Windows lacks"

# --- Wine: a fresh prefix that shows no crash dialog ---
wineboot -i >/dev/null 2>&1 && wineserver -w
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
# A persistent server, or the first GL program waits for its start-up again.
wineserver -p

(cd "$work/unpacked" && exec wine shipdrift.exe) >"$work/console" 2>&1 &
pid=$!

# Wine names its windows' class after the .exe; the program's window is the one that is mapped.
window=""
for _ in $(seq 200); do
  for candidate in $(xdotool search --onlyvisible --classname '^shipdrift\.exe$' 2>/dev/null); do
    window=$candidate
  done
  [[ -n $window ]] && break
  kill -0 "$pid" 2>/dev/null || fail "shipdrift.exe ended before its window appeared: $(head -c 500 "$work/console")"
  sleep 0.1
done
[[ -n $window ]] || fail "shipdrift.exe opened no window under Wine"

xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$pid" || status=$?
pid=""
[[ $status -eq 0 ]] || fail "shipdrift.exe ended with status $status after Escape"
[[ ! -s $work/console ]] || fail "shipdrift.exe wrote to its console: $(head -c 500 "$work/console")"
[[ $(ls -A "$work/unpacked" | LC_ALL=C sort) == $'README-windows.txt\nshipdrift.exe' ]] ||
  fail "shipdrift.exe wrote files beside itself: $(ls -A "$work/unpacked")"

echo "the Windows zip unpacks and runs under Wine"
