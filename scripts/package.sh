#!/usr/bin/env bash
# Builds both packages into build-packages/: the Debian package from a Linux build in
# build-release/, and the Windows zip from a MinGW-w64 cross-build in build-release-windows/.
# Installs what is missing first. SHIPDRIFT_MAINTAINER="Name <address>" names the Debian
# package's maintainer (docs/install.md); SOURCE_DATE_EPOCH, when set, is the packages' time
# stamp instead of the last commit's time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
source scripts/lib/packages.sh
bash scripts/install-deps.sh package
bash scripts/install-deps.sh windows
out=$PWD/build-packages
mkdir -p "$out"

echo "shipdrift packages: building the Debian package"
bash scripts/build.sh release
pack_build build-release DEB "$out" >/dev/null

echo "shipdrift packages: cross-building the Windows zip"
bash scripts/build.sh windows-release
pack_build build-release-windows ZIP "$out" >/dev/null

echo "shipdrift packages: done"
ls -l "$out"
