#!/usr/bin/env bash
# Fuzzes the Simulation with event streams for a while (sanitizer build, private Xvfb), starting
# from the saved corpus and growing a working copy of it; findings land in $FUZZ_ARTIFACTS.
# To keep what it found, merge the working copy into the saved corpus:
#   scripts/lib/with-xvfb.sh build-asan/tests/simulation-fuzzer -merge=1 tests/fuzz/corpus WORKDIR
#
#   bash scripts/reliability/fuzz.sh [seconds [extra libFuzzer flags...]]     (default 600)
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/install-deps.sh reliability
TARGETS=simulation-fuzzer bash scripts/build.sh asan-ubsan >/dev/null
seconds=${1:-600}
shift || true
work=${FUZZ_WORKDIR:-$(mktemp -d)}
artifacts=${FUZZ_ARTIFACTS:-$work/artifacts}
mkdir -p "$artifacts"
cp -n tests/fuzz/corpus/* "$work/"
echo "working corpus: $work; findings: $artifacts"
# The same sanitizer settings as the test preset.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
exec scripts/lib/with-xvfb.sh build-asan/tests/simulation-fuzzer -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$@" "$work"
