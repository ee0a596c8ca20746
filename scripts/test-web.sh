#!/usr/bin/env bash
# The demo's web page in headless Chromium and in Firefox (in a private Xvfb) against the native
# build: the canvas against native frames, keys, focus, a hidden tab, Escape, the frame cycle, a
# calm start, the on-screen buttons, the page at several screen sizes, the explanation page, the
# readouts as text, keyboard use and axe-core's accessibility rules, the Content-Security-Policy,
# a lost GPU context, the site kept offline, and the physics under Node.js; the browser tests again
# in the base archive's Chromium and Firefox where the installed ones are newer. Builds what it
# needs (build-web/ with emscripten, the native tools in build/). WEB_ONLY=pattern runs only the
# browser tests whose "browser: name" matches.
#   test-web.sh           run the tests
#   test-web.sh measure   frames per second and main-thread work per frame, against a bare page
#                         (REPLAYING=1: while the demo replays a run, three earlier curves shown)
#   test-web.sh slow-phone  the first frame on an emulated slow phone, against a bare page, with
#                         the bytes on the wire
#   test-web.sh rest      the page's main-thread work per second paused, ended and at fixed rates,
#                         against playing
#   test-web.sh pictures  retakes the page's pictures in docs/ (on a desktop, on a phone)
#   test-web.sh lighthouse  Lighthouse's mobile audit of the page and its explanation, RUNS times
#                         each (default 5): performance, layout shift, blocking time and the rest
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
bash scripts/install-deps.sh web
bash scripts/build-web.sh
if [[ ${1:-} == lighthouse ]]; then
  echo "shipdrift web: installing Lighthouse, the npm packages of scripts/lighthouse/package-lock.json"
  (cd scripts/lighthouse && npm ci --prefer-offline --no-audit --no-fund --loglevel=http) 2>&1 |
    { grep --line-buffered -E '^(npm http fetch|added)' || true; } | keep_talking "installing Lighthouse"
  exec node scripts/lighthouse/lighthouse.mjs build-web/site
fi
echo "shipdrift web: installing the npm packages of tests/web/package-lock.json"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error) | keep_talking "installing the npm packages"

if [[ ${1:-} == measure ]]; then
  exec node scripts/web-measure.mjs build-web frames
fi
if [[ ${1:-} == slow-phone || ${1:-} == rest ]]; then
  exec node scripts/web-measure.mjs build-web "$1"
fi
if [[ ${1:-} == pictures ]]; then
  exec node scripts/web-pictures.mjs build-web docs
fi

# The release of a browser that Debian's base archive holds, where the installed one is newer (a
# security update): fetched once and unpacked under build-web/browsers/, and the path of its
# binary printed. Prints nothing where the installed release is the base archive's, or where the
# package lists name none.
#   base_archive_browser <binary in the package> <package> [<package it needs of the same version>]
base_archive_browser() {
  local binary=$1 package=$2 codename version folder
  shift
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  version=$(apt-cache madison "$package" 2>/dev/null |
    awk -F' [|] ' -v suite=" $codename/main " 'index($3, suite) { gsub(/ /, "", $2); print $2; exit }')
  [[ -n $version && $version != "$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null)" ]] || return 0
  folder=build-web/browsers/$package-$version
  if [[ ! -x $folder/$binary ]]; then
    echo "shipdrift web: fetching $package $version, the base archive's release, into $folder/" >&2
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$folder" && apt-get download -q -o APT::Sandbox::User=root "${@/%/=$version}" >&2) || return 1
    for deb in "$folder"/*.deb; do dpkg-deb -x "$deb" "$folder" && rm "$deb"; done
  fi
  echo "$PWD/$folder/$binary"
}

# Every test again in the base archive's releases, which a new Debian 12 installs, where this
# machine has newer ones.
older=$(base_archive_browser usr/lib/chromium/chromium chromium chromium-common)
[[ -z $older ]] || OLDER_BROWSERS="chromium=$older"
older=$(base_archive_browser usr/lib/firefox-esr/firefox-esr firefox-esr)
[[ -z $older ]] || OLDER_BROWSERS="${OLDER_BROWSERS:-} firefox=$older"
export OLDER_BROWSERS

# The native side: the reference frames from a desktop GL in a private Xvfb, driftplot,
# number-text and bench-run.
TARGETS="web-scene driftplot number-text bench-run" bash scripts/build.sh debug
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
scripts/lib/with-xvfb.sh build/tests/web-scene "$frames"
# Firefox runs in a window (it has no WebGL headless here), so the run gets a display of its own.
scripts/lib/with-xvfb.sh node tests/web/run.mjs build-web "$frames" build | keep_talking "running the page tests"
