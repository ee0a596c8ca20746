#!/usr/bin/env bash
# The Windows build under Wine against the Linux build, on the display in $DISPLAY:
#   - physics, byte for byte: driftplot's series, stall table and stability bisection, and
#     long-run's 400,000 updates with the heading wound past 15,000 radians;
#   - one frame of the demo after a scripted run, every pixel (frame-dump): text, lines and
#     the filled ships alike.
# Windows ends its lines with CRLF; that is the one difference allowed.
# Usage: SameAsLinuxTest.sh <wine> <Linux build dir> <driftplot.exe> <long-run.exe> <frame-dump.exe>
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/common.sh"

wine=$1
linux=$2
driftplot_exe=$3
long_run_exe=$4
frame_dump_exe=$5
for program in tools/driftplot tests/long-run tests/frame-dump; do
  [[ -x $linux/$program ]] || fail "$linux/$program is missing; build the Linux tests first (scripts/build.sh)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/linux" "$work/windows"

# Runs one program in the current directory, its output in the named file without CRs.
produce() {
  local output=$1
  shift
  "$@" | tr -d '\r' >"$output"
}

(
  cd "$work/linux"
  produce series.txt "$linux/tools/driftplot" series .
  produce stall.txt "$linux/tools/driftplot" stall
  produce stability.txt "$linux/tools/driftplot" stability
  produce long-run.txt "$linux/tests/long-run"
  "$linux/tests/frame-dump" frame.ppm
)
(
  cd "$work/windows"
  produce series.txt "$wine" "$driftplot_exe" series .
  sed -i 's/\r$//' drift-*.csv
  produce stall.txt "$wine" "$driftplot_exe" stall
  produce stability.txt "$wine" "$driftplot_exe" stability
  produce long-run.txt "$wine" "$long_run_exe"
  "$wine" "$frame_dump_exe" frame.ppm
)

status=0
for file in series.txt drift-30fps.csv drift-60fps.csv drift-144fps.csv stall.txt stability.txt long-run.txt; do
  if ! cmp -s "$work/linux/$file" "$work/windows/$file"; then
    echo "FAIL: $file differs between the Linux and the Windows build:"
    diff "$work/linux/$file" "$work/windows/$file" | head -n 10
    status=1
  fi
done
if ! cmp -s "$work/linux/frame.ppm" "$work/windows/frame.ppm"; then
  differing=$(compare -metric AE "$work/linux/frame.ppm" "$work/windows/frame.ppm" null: 2>&1 || true)
  echo "FAIL: the Windows frame differs from the Linux frame in $differing pixels"
  status=1
fi
[[ $status -ne 0 ]] || echo "Physics ($(wc -l <"$work/linux/long-run.txt") long-run samples, driftplot) and the frame match the Linux build."
exit $status
