#!/usr/bin/env bash
# Runs the demo under valgrind's memcheck in a private Xvfb for a while, holding and releasing
# the arrows, typing other keys and resizing the window, then presses Escape. Fails when
# memcheck reports an invalid read or write made by the project's own code (the faulting frame
# in src/ or kit/), or when the demo does not end with status 0.
#
#   bash scripts/reliability/valgrind.sh [seconds]     (default 30)
set -euo pipefail
cd "$(dirname "$0")/../.."

if [[ "${1:-}" != --inside-xvfb ]]; then
  source scripts/reliability/prepare.sh
  prepare_build
  exec scripts/lib/with-xvfb.sh "$0" --inside-xvfb "$reliability_build_dir" "$@"
fi
build_dir=$2
seconds=${3:-30}
log=${VALGRIND_LOG:-$(mktemp)}

valgrind --tool=memcheck --error-limit=no --num-callers=40 --fullpath-after= --leak-check=full \
  --log-file="$log" "$build_dir/shipdrift" &
pid=$!

source scripts/lib/window.sh
window=$(wait_for_window shipdrift 60 "$pid") || { echo "no window appeared under valgrind" >&2; kill "$pid"; exit 1; }
xdotool windowfocus --sync "$window"

keys=0 resizes=0
started=$SECONDS
while ((SECONDS - started < seconds)); do
  xdotool keydown Up; sleep 0.4
  xdotool keydown Left; sleep 0.4
  xdotool keyup Left keydown Right; sleep 0.4
  xdotool keydown Left key a key space keyup Down; sleep 0.4
  xdotool keyup Right keyup Left keyup Up; sleep 0.2
  keys=$((keys + 12))
  xdotool windowsize "$window" $((RANDOM % 1500 + 1)) $((RANDOM % 1000 + 1)); sleep 0.2
  resizes=$((resizes + 1))
done
xdotool windowsize "$window" 1024 768
xdotool key Escape
status=0
for _ in $(seq 1200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { echo "Escape did not end the demo" >&2; kill "$pid"; status=1; }
wait "$pid" || status=$?

# One memcheck report is a block of lines that starts with its kind, then the faulting frame
# ("at"), its callers ("by"), and ends with an empty line.
read -r invalid_total invalid_project other_project < <(awk -v root="$PWD/" '
  /^==[0-9]+== [A-Z]/ && !/HEAP SUMMARY|LEAK SUMMARY|ERROR SUMMARY|Memcheck|Copyright|Using Valgrind|Command:|For lists|Parent PID|All heap blocks|To see them|Rerun with|For counts/ {
    kind = $0; sub(/^==[0-9]+== /, "", kind); in_block = 1; project = 0; next }
  in_block && /^==[0-9]+== +at 0x/ { project = index($0, root "src/") || index($0, root "kit/") }
  in_block && /^==[0-9]+== *$/ {
    if (kind ~ /^Invalid (read|write)/) { total++; if (project) mine++ }
    else if (project && kind !~ /are (possibly|still|indirectly) lost|definitely lost/) other++
    in_block = 0 }
  END { print total + 0, mine + 0, other + 0 }' "$log")
definitely_lost=$(grep -m1 'definitely lost:' "$log" | sed 's/.*definitely lost: //')

printf 'valgrind memcheck: %d s of frames, %d key events, %d resizes; exit status %d; invalid reads/writes: %d in all, %d in the project'"'"'s code; other memcheck reports in the project'"'"'s code: %d; definitely lost: %s\n' \
  $((SECONDS - started)) "$keys" "$resizes" "$status" "$invalid_total" "$invalid_project" "$other_project" "${definitely_lost:-none}"
echo "memcheck log: $log"
((status == 0 && invalid_project == 0))
