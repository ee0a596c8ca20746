#!/usr/bin/env bash
# Regenerates docs/drift.png: builds driftplot, has it write the Euler-minus-RK4 series for 30,
# 60 and 144 frames per second, and plots them with gnuplot. Set BUILD_DIR to build elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}

bash scripts/install-deps.sh
if [[ $(dpkg-query -W -f='${Status}' gnuplot-nox 2>/dev/null || true) != "install ok installed" ]]; then
  as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
  }
  echo "Installing: gnuplot-nox"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends gnuplot-nox >/dev/null
fi

cmake -S . -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target driftplot -j"$(nproc)" -- --no-print-directory | { grep -vE '^\[ *[0-9]+%\]' || true; }

series_dir=$build_dir/drift-series
mkdir -p "$series_dir"
"$build_dir/tools/driftplot" series "$series_dir"
gnuplot -e "series='$series_dir'; output='docs/drift.png'" docs/plot-drift.gnuplot
echo "Wrote docs/drift.png"
