#!/usr/bin/env bash
# Builds the demo's web page into build-web/site/ (index.html with its style and first scripts,
# shipdrift.wasm, runs.wasm) with emscripten, and its explanation page (explanation.html, drift.png) with pandoc, together with
# the programs the browser tests run (build-web/test-site/, and build-web/tools/driftplot.js for
# Node.js).
#   build-web.sh         build
#   build-web.sh serve   build, then serve the page on this machine and print its address
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
command -v node >/dev/null || install_missing_packages nodejs
install_missing_packages emscripten node-terser pandoc librsvg2-bin
# emscripten's JavaScript tools need Debian's Node.js modules (acorn), which a Node.js from
# elsewhere does not find by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
bash scripts/build.sh web
# The page's weight: index.html, every file it names for loading (style, scripts, the wasm), and
# the runs' module and the panel's scripts that page.js fetches.
mapfile -t page_files < <(printf '%s\n' index.html runs.wasm panel.js
  grep -oE '<(script [^>]*src|link rel="(stylesheet|preload)" href)="[^"]+"' build-web/site/index.html | sed -E 's/.*="([^"]+)"$/\1/')
page_bytes=$(cd build-web/site && du -cb "${page_files[@]}" | tail -n1 | cut -f1)
echo "shipdrift web: the page is in build-web/site/ ($page_bytes bytes: ${page_files[*]})"

if [[ ${1:-} == serve ]]; then
  port=${PORT:-8000}
  echo "shipdrift web: open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec scripts/lib/serve.py "$port" build-web/site
fi
