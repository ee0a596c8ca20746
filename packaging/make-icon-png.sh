#!/usr/bin/env bash
# Renders the 64-pixel PNG icon from the SVG one. The PNG is committed, so building needs no
# SVG renderer; the package test renders it again and fails when the two differ.
# Usage: make-icon-png.sh [output.png]   (default: packaging/shipdrift-64.png)
set -euo pipefail
here=$(dirname "$0")
rsvg-convert --width 64 --height 64 --format png "$here/shipdrift.svg" -o "${1:-$here/shipdrift-64.png}"
