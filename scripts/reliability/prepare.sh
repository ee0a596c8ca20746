# Sourced by the reliability scripts: installs what is missing and builds the release tree they
# share ($BUILD_DIR, default build-rel-reliability), plus any extra targets named.
reliability_build_dir=${BUILD_DIR:-build-rel-reliability}

prepare_build() {
  bash scripts/install-deps.sh reliability
  BUILD_DIR=$reliability_build_dir bash scripts/build.sh release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHIPDRIFT_TESTS=ON
  if (($#)); then
    BUILD_DIR=$reliability_build_dir TARGETS="$*" bash scripts/build.sh release -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSHIPDRIFT_TESTS=ON >/dev/null
  fi
}
