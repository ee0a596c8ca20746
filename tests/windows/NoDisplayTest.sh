#!/usr/bin/env bash
# With no display to open its window on, the program must say so in one line on stderr that
# names it, write nothing else, and end with status 1.
# Usage: NoDisplayTest.sh <program>
set -uo pipefail
source "$(dirname "$0")/../../scripts/lib/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u DISPLAY "$1" >"$work/stdout" 2>"$work/stderr"
status=$?
message=$(tr -d '\r' <"$work/stderr")
[[ $status -eq 1 ]] || fail "exit status $status"
[[ ! -s $work/stdout ]] || fail "wrote to stdout: $(head -c 300 "$work/stdout")"
[[ $(wc -l <<<"$message") -eq 1 && $message == "shipdrift: "* ]] || fail "stderr: $message"
echo "$message"
