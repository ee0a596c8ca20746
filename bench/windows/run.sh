#!/usr/bin/env bash
# Frame rate of the Windows build under Wine against a bare WGL program that only clears and
# swaps, in a private 1024x768 Xvfb on Mesa's software renderer, and the same demo program
# built for Linux, for scale. Each program runs RUNS times (default 3) for SECONDS (default 5);
# every run is printed. Run it on a quiet machine.
#
#   bash bench/windows/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${RUNS:-3}
seconds=${SECONDS_PER_RUN:-5}

bash scripts/build-windows.sh windows-bench
bash scripts/build.sh bench

source scripts/lib/wine-prefix.sh
start_wine_prefix
XVFB_SCREEN=1024x768x24 bash scripts/lib/with-xvfb.sh bash -c "
  for run in \$(seq $runs); do
    $WINE build-windows-bench/bench/windows/bare-wgl-frames.exe $seconds | tr -d '\r' | sed 's/^/Windows under Wine, /'
    $WINE build-windows-bench/bench/windows/demo-frames.exe $seconds | tr -d '\r' | sed 's/^/Windows under Wine, /'
    build-bench/bench/demo-frames $seconds | sed 's/^/Linux, /'
  done
" 2>/dev/null
