# Source it: sets up a throwaway Wine prefix for this shell and removes it on exit.
#   start_wine_prefix    sets WINE (the program that runs a Windows program: wine64 where it is on
#                        PATH, else the `wine` launcher), exports WINEPREFIX and WINEDEBUG,
#                        prepares the prefix, starts the server
start_wine_prefix() {
  WINE=$(command -v wine64 || command -v wine) || { echo "shipdrift: Wine is not installed (apt install wine)" >&2; exit 1; }
  export WINEDEBUG=-all
  WINEPREFIX=$(mktemp -d)/prefix
  export WINEPREFIX
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$(dirname "$WINEPREFIX")"' EXIT
  echo "shipdrift: preparing a Wine prefix"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  # A crash must end the program, not wait for someone to close Wine's crash dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
  # One server for every program: started afresh for each, the first OpenGL start is slow.
  wineserver -p
  # The first program starts Wine's background services, which live as long as the server and
  # keep that program's output open: start them here, with no output, not inside a test whose
  # output someone waits to end. On a display of its own, or Wine would size its desktop
  # without one and shrink windows to fit it.
  bash "$(dirname "${BASH_SOURCE[0]}")/with-xvfb.sh" "$WINE" cmd.exe /c exit </dev/null >/dev/null 2>&1
}
