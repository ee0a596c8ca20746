#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Display tests start their own Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
bash scripts/install-deps.sh test
# Tests on explicitly: scripts/run.sh configures the same build directory without them.
bash scripts/build.sh -DSHIPDRIFT_TESTS=ON
ctest --test-dir build --output-on-failure -j"$(nproc)"

# Again under AddressSanitizer and UndefinedBehaviorSanitizer, with the fuzz corpus replayed.
cmake --preset asan-ubsan >/dev/null
quiet_build --preset asan-ubsan -j"$(nproc)"
ctest --preset asan-ubsan -j"$(nproc)"

# The Windows build, cross-built and tested under Wine.
bash scripts/test-windows.sh

# The web page in headless Chromium and in Firefox, against the native build.
bash scripts/test-web.sh
