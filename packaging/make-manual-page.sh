#!/usr/bin/env bash
# Renders the manual page from its Markdown source with pandoc. The result is committed, so
# building needs no pandoc (CMake fills in the version and date); the package test renders it
# again and fails when the two differ.
# Usage: make-manual-page.sh [output file]   (default: packaging/shipdrift.1.in)
set -euo pipefail
here=$(dirname "$0")
pandoc --standalone --to man "$here/shipdrift.1.md" --output "${1:-$here/shipdrift.1.in}"
