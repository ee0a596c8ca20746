#!/usr/bin/env bash
# The demo's web page in headless Chromium and in Firefox (in a private Xvfb) against the native
# build: the canvas against native frames, keys, focus, a hidden tab, Escape, the frame cycle, a
# calm start, the on-screen buttons, the page at several screen sizes, the explanation page, the
# readouts as text, keyboard use and axe-core's accessibility rules, the Content-Security-Policy,
# a lost GPU context, the site kept offline, and the physics under Node.js. Builds what it needs (build-web/ with emscripten, the native tools in
# build/). WEB_ONLY=pattern runs only the browser tests whose "browser: name" matches.
#   test-web.sh           run the tests
#   test-web.sh measure   frames per second and main-thread work per frame, against a bare page
#   test-web.sh slow-phone  the first frame on an emulated slow phone, against a bare page, with
#                         the bytes on the wire
#   test-web.sh pictures  retakes the page's pictures in docs/ (on a desktop, on a phone)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
bash scripts/install-deps.sh web
bash scripts/build-web.sh
echo "shipdrift web: installing the npm packages of tests/web/package-lock.json"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error) | keep_talking "installing the npm packages"

if [[ ${1:-} == measure ]]; then
  exec node tests/web/test-web.mjs build-web --measure
fi
if [[ ${1:-} == slow-phone ]]; then
  exec node tests/web/test-web.mjs build-web --slow-phone
fi
if [[ ${1:-} == pictures ]]; then
  exec node tests/web/test-web.mjs build-web --pictures docs
fi

# The native side: the reference frames from a desktop GL in a private Xvfb, driftplot,
# number-text and bench-run.
TARGETS="web-scene driftplot number-text bench-run" bash scripts/build.sh debug
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
scripts/lib/with-xvfb.sh build/tests/web-scene "$frames"
# Firefox runs in a window (it has no WebGL headless here), so the run gets a display of its own.
scripts/lib/with-xvfb.sh node tests/web/test-web.mjs build-web "$frames" build | keep_talking "running the page tests"
