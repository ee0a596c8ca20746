#!/usr/bin/env bash
# Builds the benchmarks (Release) and measures the demo against its floors on Mesa's software
# renderer in a private 1024x768 Xvfb: frame cost against an empty frame, start-up and peak
# memory against a bare freeglut program, and the physics time per update. Each ratio is a
# median over alternating runs. Run it on a quiet machine: other load inflates the medians.
#
#   bash bench/run.sh            (BUILD_DIR, default build-bench; RUNS, default 15 launches each)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-bench}
runs=${RUNS:-15}

bash scripts/install-deps.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DSHIPDRIFT_BENCHMARKS=ON -DSHIPDRIFT_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j2 --target physics_benchmark frame_benchmark demo_first_frame bare_first_frame \
  launch_benchmark -- --no-print-directory >/dev/null
bench=$build_dir/bench

# Three processes of the frame benchmark; each alternates blocks of demo and empty frames.
median_ratio() { grep -o 'ratio [0-9.]*' | awk '{print $2}' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

output=$(XVFB_SCREEN=1024x768x24 bash scripts/lib/with-xvfb.sh bash -c "
  for run in 1 2 3; do '$bench/frame_benchmark'; done
  '$bench/launch_benchmark' $runs '$bench/demo_first_frame' 200 '$bench/bare_first_frame'
  echo 'floor: a bare program that draws one triangle, one line and one character'
  '$bench/launch_benchmark' $runs '$bench/demo_first_frame' 200 '$bench/bare_first_frame' draw
")
physics=$("$bench/physics_benchmark" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ {print $2, $3}')

echo "$output"
echo
frame_ratio=$(grep '^frame:' <<<"$output" | median_ratio)
frame_processor_ratio=$(grep '^frame processor time:' <<<"$output" | median_ratio)
startup=$(grep '^start-up' <<<"$output" | head -1 | grep -o 'ratio [0-9.]*' | awk '{print $2}')
memory=$(grep '^peak' <<<"$output" | head -1 | grep -o 'ratio [0-9.]*' | awk '{print $2}')
startup_floor=$(grep '^start-up' <<<"$output" | tail -1 | grep -o 'ratio [0-9.]*' | awk '{print $2}')
memory_floor=$(grep '^peak' <<<"$output" | tail -1 | grep -o 'ratio [0-9.]*' | awk '{print $2}')
printf '%-44s %s\n' \
  "frame ratio (wall clock; target <= 1.10)" "$frame_ratio" \
  "frame ratio (processor time)" "$frame_processor_ratio" \
  "start-up ratio (target <= 1.10)" "$startup" \
  "memory ratio (target <= 1.10)" "$memory" \
  "start-up ratio against a drawing bare program" "$startup_floor" \
  "memory ratio against a drawing bare program" "$memory_floor" \
  "physics, both ships, one update" "$physics"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
