#!/usr/bin/env bash
# Set-up, build and run, or build and test, from a fresh clone on Debian 12.
#   ./lumo.sh run [game arguments]   install what is missing, build, start the game
#   ./lumo.sh test                   install what is missing, build, run every test
#   ./lumo.sh build                  install what is missing and build only
#   ./lumo.sh fuzz [SECONDS]         build the fuzz targets with clang and run each for SECONDS (default 60)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${LUMO_BUILD_DIR:-$ROOT/build/release}"
JOBS="$(nproc 2>/dev/null || echo 2)"

PACKAGES=(
  build-essential cmake pkg-config
  libssl-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  librsvg2-dev libfontconfig-dev libcurl4-openssl-dev libicu-dev
  libvorbis-dev libogg-dev libcairo2-dev
  fonts-noto-core fonts-noto-cjk
  xvfb
)

# Only the fuzz targets need these.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

FUZZ_TARGETS=(MapText Csv Template StoreFile ProfileValues StagePlay)

# install_packages [PACKAGE...]: the given packages (default: PACKAGES).
install_packages() {
  local wanted=("$@") missing=() pkg
  [ ${#wanted[@]} -eq 0 ] && wanted=("${PACKAGES[@]}")
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "lumo.sh: installing ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "lumo.sh: these Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      exit 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$BUILD" -j "$JOBS"
}

command="${1:-run}"
[ $# -gt 0 ] && shift
case "$command" in
  run)
    install_packages
    build
    exec "$BUILD/app/lumo" "$@"
    ;;
  test)
    install_packages
    build
    cd "$BUILD"
    exec ctest --output-on-failure -j "$JOBS" "$@"
    ;;
  build)
    install_packages
    build
    ;;
  fuzz)
    install_packages
    install_packages "${FUZZ_PACKAGES[@]}"
    seconds="${1:-60}"
    FUZZ_BUILD="${LUMO_FUZZ_BUILD_DIR:-$ROOT/build/fuzz}"
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_FUZZ=ON
    cmake --build "$FUZZ_BUILD" -j "$JOBS" --target "${FUZZ_TARGETS[@]/#/fuzz_}"
    mkdir -p "$FUZZ_BUILD/artifacts"
    for target in "${FUZZ_TARGETS[@]}"; do
      # New inputs go to the build folder; the committed corpus is only read.
      work="$FUZZ_BUILD/corpus/$target"
      mkdir -p "$work"
      echo "lumo.sh: fuzzing $target for $seconds s"
      log="$FUZZ_BUILD/fuzz-$target.log"
      if ! "$FUZZ_BUILD/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
             -print_final_stats=1 -artifact_prefix="$FUZZ_BUILD/artifacts/$target-" \
             "$work" "$ROOT/tests/fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 80 "$log" >&2
        echo "lumo.sh: fuzz_$target failed; the input is in $FUZZ_BUILD/artifacts/ (add it to tests/fuzz/corpus/$target/ once fixed)" >&2
        exit 1
      fi
      grep -E "DONE|stat::number_of_executed_units|stat::new_units_added" "$log" || true
    done
    ;;
  *)
    echo "usage: ./lumo.sh run|test|build|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
