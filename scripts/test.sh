#!/usr/bin/env bash
# Installs what is missing, then runs every test in four stages, each in its own build: native,
# the same under the sanitizers, the Windows build under Wine, the web page in headless
# Chromium. Display tests start their own Xvfb. Every stage runs even when an earlier one
# failed; the last line names the stages that failed, and the exit status is 0 only if none did.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
bash scripts/install-deps.sh test || exit 1

stages=0
failed=()
# stage <name> <what it runs> command...
stage() {
  local name=$1 what=$2 started=$SECONDS
  shift 2
  stages=$((stages + 1))
  echo
  echo "=== shipdrift tests, stage $stages of 4: $name — $what"
  if ("$@"); then
    echo "=== stage $name passed ($((SECONDS - started)) s)"
  else
    echo "=== stage $name FAILED ($((SECONDS - started)) s)"
    failed+=("$name")
  fi
}

# Builds with a preset and runs its tests.
build_and_test() { bash scripts/build.sh "$1" && ctest --preset "$1" -j"$(build_jobs)" | keep_talking "running the tests"; }

stage native "the unit, display, program and package tests (build/)" build_and_test debug
stage sanitizers "the same tests built with clang under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz corpus replayed (build-asan/)" build_and_test asan-ubsan
stage windows "the MinGW-w64 cross-build, its tests under Wine (build-windows/)" bash scripts/test-windows.sh
stage web "the page built with emscripten, in headless Chromium and in Firefox, against the native build (build-web/)" bash scripts/test-web.sh

echo
if ((${#failed[@]})); then
  echo "shipdrift tests: FAILED in ${#failed[@]} of $stages stages: ${failed[*]}"
  exit 1
fi
echo "shipdrift tests: all $stages stages passed"
