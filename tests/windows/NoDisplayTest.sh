#!/usr/bin/env bash
# With no display to open its window on, the program must say so in one line on stderr that
# names it, write nothing else, and end with status 1.
# Usage: NoDisplayTest.sh <program>
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u DISPLAY "$1" >"$work/stdout" 2>"$work/stderr"
status=$?
message=$(tr -d '\r' <"$work/stderr")
[[ $status -eq 1 ]] || { echo "FAIL: exit status $status"; exit 1; }
[[ ! -s $work/stdout ]] || { echo "FAIL: wrote to stdout: $(head -c 300 "$work/stdout")"; exit 1; }
[[ $(wc -l <<<"$message") -eq 1 && $message == "shipdrift: "* ]] || { echo "FAIL: stderr: $message"; exit 1; }
echo "$message"
