#!/usr/bin/env bash
# Runs the soak under a private Xvfb: the real Simulation for many unpaced frames on a driven
# clock of ordinary steps; fails if resident memory grows after the warm-up by more than allowed,
# if a readout stops being finite or if a frame raises an OpenGL error.
#
#   bash scripts/reliability/soak.sh [frames [warm-up frames [allowed growth in KiB]]]
#   (defaults 1000000, 10000, 64)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/reliability/prepare.sh
prepare_build
exec scripts/lib/with-xvfb.sh "$reliability_build_dir/tests/soak" "${1:-1000000}" "${2:-10000}" "${3:-64}"
