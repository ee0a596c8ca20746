#!/usr/bin/env bash
# Renders the committed icons from the SVG one: the 64-pixel PNG for Linux desktops, and the
# Windows icon with the usual sizes from 16 to 256 pixels (the largest stored as PNG, as Windows
# expects). They are committed, so building needs no SVG renderer; the package tests render
# them again and fail when they differ.
# Usage: make-icons.sh [output directory]   (default: packaging/)
set -euo pipefail
here=$(dirname "$0")
out=${1:-$here}
render() { rsvg-convert --width "$1" --height "$1" --format png "$here/shipdrift.svg" -o "$2"; }

render 64 "$out/shipdrift-64.png"
sizes=$(mktemp -d)
trap 'rm -rf "$sizes"' EXIT
for size in 16 24 32 48 64 256; do
  render "$size" "$sizes/$size.png"
done
icotool --create --output "$out/shipdrift.ico" "$sizes"/{16,24,32,48,64}.png --raw="$sizes/256.png"
