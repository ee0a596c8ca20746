#!/usr/bin/env bash
# Storms the real window under a private Xvfb with xdotool: key events (arrows and other keys,
# repeated presses, releases without a press) interleaved with window resizes (1x1, very wide,
# very tall and random sizes). Then checks that the process is still alive and that Escape ends
# it with status 0. It storms the demo itself and then the storm probe, the same program that
# also checks OpenGL's error flag after every frame and reports what reached it.
#
#   bash scripts/reliability/storm.sh [key events [resizes]]     (defaults 12000 and 240)
set -euo pipefail
cd "$(dirname "$0")/../.."

if [[ "${1:-}" != --inside-xvfb ]]; then
  source scripts/reliability/prepare.sh
  prepare_build storm-probe
  exec scripts/lib/with-xvfb.sh "$0" --inside-xvfb "$reliability_build_dir" "$@"
fi
source scripts/lib/window.sh
build_dir=$2
key_events=${3:-12000}
resizes=${4:-240}

arrows=(Left Right Up)
others=(Down a z space Return Tab BackSpace Delete F1 F5 F12 Home End Page_Up 1 0 Shift_L Control_L)
# Very wide and very tall first, then random sizes up to 4096 on a side.
sizes=("1 1" "8192 1" "1 8192" "4096 2" "2 4096" "8192 16" "16 8192" "1 768" "1024 1" "3 3")

RANDOM=20261214

# Writes one xdotool command line (a chain of commands) per batch into $1, and the tallies.
sent_presses=0 sent_releases=0 stray_releases=0 repeats=0 sent_resizes=0
declare -A down=()
plan_storm() {
  local window=$1 plan=$2 batch_keys=$((key_events / 30)) events=0 batch=0 key
  : >"$plan"
  while ((events < key_events || sent_resizes < resizes)); do
    local line="" in_batch=0
    while ((in_batch < batch_keys && events < key_events)); do
      case $((RANDOM % 6)) in
        0 | 1)
          key=${arrows[RANDOM % 3]}
          [[ -n "${down[$key]:-}" ]] && repeats=$((repeats + 1))
          down[$key]=1
          line+=" keydown --delay 0 $key"; sent_presses=$((sent_presses + 1)) ;;
        2)
          key=${arrows[RANDOM % 3]}
          [[ -z "${down[$key]:-}" ]] && stray_releases=$((stray_releases + 1))
          unset "down[$key]"
          line+=" keyup --delay 0 $key"; sent_releases=$((sent_releases + 1)) ;;
        3)
          key=${others[RANDOM % ${#others[@]}]}
          line+=" key --delay 0 $key"; sent_presses=$((sent_presses + 1)); sent_releases=$((sent_releases + 1)) ;;
        4)
          key=${others[RANDOM % ${#others[@]}]}
          [[ -z "${down[$key]:-}" ]] && stray_releases=$((stray_releases + 1))
          unset "down[$key]"
          line+=" keyup --delay 0 $key"; sent_releases=$((sent_releases + 1)) ;;
        5)
          key=${others[RANDOM % ${#others[@]}]}
          [[ -n "${down[$key]:-}" ]] && repeats=$((repeats + 1))
          down[$key]=1
          line+=" keydown --delay 0 $key"; sent_presses=$((sent_presses + 1)) ;;
      esac
      events=$((sent_presses + sent_releases))
      in_batch=$((in_batch + 1))
      if ((RANDOM % 40 == 0 && sent_resizes < resizes)); then
        local size
        if ((sent_resizes < ${#sizes[@]})); then size=${sizes[sent_resizes]}; else size="$((RANDOM % 4096 + 1)) $((RANDOM % 4096 + 1))"; fi
        line+=" windowsize $window $size"; sent_resizes=$((sent_resizes + 1))
      fi
    done
    while ((events >= key_events && sent_resizes < resizes && in_batch < 20)); do
      line+=" windowsize $window $((RANDOM % 4096 + 1)) $((RANDOM % 4096 + 1))"
      sent_resizes=$((sent_resizes + 1)); in_batch=$((in_batch + 1))
    done
    echo "$line" >>"$plan"
    batch=$((batch + 1))
  done
  # Leave nothing held, so that Escape arrives as itself.
  local release=""
  for key in "${!down[@]}"; do release+=" keyup --delay 0 $key"; sent_releases=$((sent_releases + 1)); done
  echo "$release windowsize $window 1024 768" >>"$plan"
}

storm() {
  local binary=$1 output window plan status=0
  output=$(mktemp) plan=$(mktemp)
  "$binary" >"$output" 2>&1 &
  local pid=$!
  window=$(wait_for_window "$(basename "$binary")" 10 "$pid") || { echo "$(basename "$binary"): no window appeared" >&2; return 1; }
  xdotool windowfocus --sync "$window"

  sent_presses=0 sent_releases=0 stray_releases=0 repeats=0 sent_resizes=0
  down=()
  plan_storm "$window" "$plan"
  local started=$SECONDS
  while read -r commands; do
    # shellcheck disable=SC2086  # each line is a chain of xdotool commands and their arguments
    xdotool $commands
    sleep 0.02
  done <"$plan"
  sleep 1

  local verdict="alive"
  kill -0 "$pid" 2>/dev/null || verdict="DIED"
  xdotool key Escape
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; verdict+=", Escape did not end it"; fi
  wait "$pid" || status=$?
  printf '%s: %d key events (%d presses, %d releases; %d repeated presses, %d releases of keys not held), %d resizes in %d s; %s after the storm; exit status %d after Escape\n' \
    "$(basename "$binary")" $((sent_presses + sent_releases)) "$sent_presses" "$sent_releases" "$repeats" \
    "$stray_releases" "$sent_resizes" $((SECONDS - started)) "$verdict" "$status"
  [[ -s "$output" ]] && sed 's/^/  reported: /' "$output"
  local failed=0
  [[ "$verdict" == alive && "$status" -eq 0 ]] || failed=1
  if [[ "$binary" == *probe ]] && ! grep -q ' glErrors 0 ' "$output"; then failed=1; fi
  rm -f "$output" "$plan"
  return $failed
}

result=0
storm "$build_dir/shipdrift" || result=1
storm "$build_dir/tests/storm-probe" || result=1
exit $result
