#!/usr/bin/env bash
# Installs what is missing to build and run the demo, builds it, and starts it. Without a
# usable display the demo says so itself, with a command that runs it under a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
bash scripts/build.sh release
exec "$PWD/${BUILD_DIR:-build-release}/shipdrift"
