#!/usr/bin/env bash
# Regenerates docs/drift.png: builds driftplot, has it write the Euler-minus-RK4 series for 30,
# 60 and 144 frames per second, and plots them with gnuplot. Set BUILD_DIR to build elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
build_dir=${BUILD_DIR:-build}

bash scripts/install-deps.sh run
install_missing_packages gnuplot-nox

BUILD_DIR=$build_dir TARGETS=driftplot bash scripts/build.sh

series_dir=$build_dir/drift-series
mkdir -p "$series_dir"
"$build_dir/tools/driftplot" series "$series_dir"
gnuplot -e "series='$series_dir'; output='docs/drift.png'" docs/plot-drift.gnuplot
echo "Wrote docs/drift.png"
