#!/usr/bin/env bash
# The demo's frame against a bare freeglut program that only clears and swaps, each measured in
# its own process and loop: PAIRS rounds (default 8), one run of each in turn for SECONDS_PER_RUN
# seconds each (default 3), in a private 1024x768 Xvfb on Mesa's software renderer. Prints every
# run, the median over the rounds of the ratio of milliseconds per frame within a round, and the
# load average before and after. BEFORE_FRAMES may name another build's demo-frames (an earlier
# kit, say), which then runs in every round too and gets its own ratio.
#
#   bash bench/frames.sh
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${PAIRS:-8}
seconds=${SECONDS_PER_RUN:-3}
before=${BEFORE_FRAMES:-}

bash scripts/build.sh bench
demo=build-bench/bench/demo-frames
bare=build-bench/bench/bare-glut-frames

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
output=$(XVFB_SCREEN=1024x768x24 bash scripts/lib/with-xvfb.sh bash -c "
  for pair in \$(seq $pairs); do
    '$bare' $seconds
    '$demo' $seconds
    if [[ -n '$before' ]]; then '$before' $seconds | sed 's/^demo:/before:/'; fi
  done
" 2>/dev/null)
echo "$output"
milliseconds() { grep "^$1" <<<"$output" | grep -o '[0-9.]* ms per frame' | awk '{print $1}'; }
median_ratio() {
  paste <(milliseconds "$1") <(milliseconds bare) | awk '{print $1 / $2}' | sort -n |
    awk -v what="$1" '{v[NR] = $1} END {printf "%s frame / bare frame, median of %d rounds: %.3f (range %.3f-%.3f)\n",
      what, NR, (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR]}'
}
median_ratio demo
[[ -z $before ]] || median_ratio before
echo "load average before: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg)"
