#!/usr/bin/env bash
# Builds the benchmarks (Release) and measures the demo against its floors on Mesa's software
# renderer in a private 1024x768 Xvfb: frame cost against an empty frame, start-up and peak
# memory against two bare freeglut programs (one that draws a triangle, a line and a bitmap
# character every frame, which holds the targets, and one that only clears), and the physics
# time per update. Each ratio is a median over alternating runs. Run it on a quiet machine:
# other load inflates the medians, so the load average is printed before and after.
#
#   bash bench/run.sh            (BUILD_DIR, default build-bench; RUNS, default 15 launches each)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-bench}
runs=${RUNS:-15}

bash scripts/install-deps.sh bench
BUILD_DIR=$build_dir TARGETS="physics-benchmark frame-benchmark demo-first-frame bare-first-frame launch-benchmark" \
  bash scripts/build.sh bench >/dev/null
bench=$build_dir/bench

# Three processes of the frame benchmark; each alternates blocks of demo and empty frames.
median_ratio() { grep -o 'ratio [0-9.]*' | awk '{print $2}' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# Both launches show the first frame and 200 more, like the demo's probe.
output=$(XVFB_SCREEN=1024x768x24 bash scripts/lib/with-xvfb.sh bash -c "
  for run in 1 2 3; do '$bench/frame-benchmark'; done
  echo 'reference: a bare program that draws a triangle, a line and a character every frame'
  '$bench/launch-benchmark' $runs '$bench/demo-first-frame' 200 '$bench/bare-first-frame' draw 200
  echo 'reference: a bare program that only clears'
  '$bench/launch-benchmark' $runs '$bench/demo-first-frame' 200 '$bench/bare-first-frame' clear 200
")
physics=$("$bench/physics-benchmark" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ {print $2, $3}')

echo "$output"
echo
frame_ratio=$(grep '^frame:' <<<"$output" | median_ratio)
frame_processor_ratio=$(grep '^frame processor time:' <<<"$output" | median_ratio)
ratio_of() { grep "^$1" <<<"$output" | sed -n "$2p" | grep -o 'ratio [0-9.]*' | awk '{print $2}'; }
printf '%-64s %s\n' \
  "frame ratio, wall clock (target <= 1.15)" "$frame_ratio" \
  "frame ratio, processor time" "$frame_processor_ratio" \
  "start-up ratio against the drawing reference (target <= 1.05)" "$(ratio_of start-up 1)" \
  "memory ratio against the drawing reference (target <= 1.05)" "$(ratio_of peak 1)" \
  "start-up ratio against the clear-only reference" "$(ratio_of start-up 2)" \
  "memory ratio against the clear-only reference" "$(ratio_of peak 2)" \
  "physics, both ships, one update" "$physics"
echo "load average before: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg)"
