#!/usr/bin/env bash
# Builds both packages into build-packages/: the Debian package from a Linux build in
# build-release/, and the Windows zip from a MinGW-w64 cross-build in build-release-windows/.
# Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
bash scripts/install-deps.sh windows
out=$PWD/build-packages
mkdir -p "$out"

# Packs the build in $1 with CPack generator $2 and moves the package, named *.$3, into $out.
pack() {
  local build_dir=$1 generator=$2 extension=$3 staging=$1/cpack
  rm -rf "$staging"
  cpack --config "$build_dir/CPackConfig.cmake" -G "$generator" -B "$staging" >"$staging.log" 2>&1 || {
    cat "$staging.log" >&2
    exit 1
  }
  mv "$staging"/*."$extension" "$out/"
}

echo "shipdrift packages: building the Debian package"
bash scripts/build.sh release
pack build-release DEB deb

echo "shipdrift packages: cross-building the Windows zip"
bash scripts/build.sh windows-release
pack build-release-windows ZIP zip

echo "shipdrift packages: done"
ls -l "$out"
