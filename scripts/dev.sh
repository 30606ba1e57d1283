#!/usr/bin/env bash
# Set-up, build and run for a fresh Debian 12 machine; quick when nothing changed.
#   scripts/dev.sh play [game options]   install what is missing, build, start the game
#   scripts/dev.sh test                  install what is missing, build, run every test, then
#                                        build and run them again with ASan and UBSan
#   scripts/dev.sh soak [--quick] [--only STEP]
#                                        long runs in the sanitized build (scripts/soak.sh)
#   scripts/dev.sh fuzz [soak options]   install clang and libFuzzer, build build-fuzz/ and run
#                                        every fuzz target (scripts/fuzz_soak.sh)
# MOSAIQ_BUILD_DIR and MOSAIQ_ASAN_BUILD_DIR move the two build folders.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
build="$(absolute "${MOSAIQ_BUILD_DIR:-$here/build}")"
asan_build="$(absolute "${MOSAIQ_ASAN_BUILD_DIR:-$here/build-asan}")"

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libphysfs-dev libfontconfig-dev fonts-ipafont-mincho
  librsvg2-dev libcairo2-dev libmp3lame-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin desktop-file-utils appstream
  python3 libx11-dev xvfb
)

# Only the fuzz targets need clang; libclang-rt-14-dev holds libFuzzer and the sanitizers.
fuzz_packages=(clang libclang-rt-14-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_all() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build" -j "$(nproc)"
}

# The same sources with AddressSanitizer and UndefinedBehaviorSanitizer. It borrows the
# normal build's data set rather than generating it a second time.
build_sanitized() {
  local cache="$asan_build/CMakeCache.txt"
  if [ ! -f "$asan_build/build.ninja" ] ||
     ! grep -sqx 'MOSAIQ_SANITIZE:BOOL=ON' "$cache" ||
     ! grep -sqxF "MOSAIQ_DATA_FROM:PATH=$build/data" "$cache"; then
    cmake -S "$here" -B "$asan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DMOSAIQ_SANITIZE=ON -DMOSAIQ_DATA_FROM="$build/data"
  fi
  cmake --build "$asan_build" -j "$(nproc)"
}

run_tests() {
  (cd "$1" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
}

cmd="${1:-}"
[ $# -gt 0 ] && shift
case "$cmd" in
  play)
    install_missing
    build_all
    exec "$build/mosaiq" "$@"
    ;;
  test)
    install_missing
    build_all
    echo "== tests: $build"
    run_tests "$build"
    build_sanitized
    echo "== tests with ASan and UBSan: $asan_build"
    run_tests "$asan_build"
    ;;
  soak)
    install_missing "${fuzz_packages[@]}"
    build_all
    build_sanitized
    exec "$here/scripts/soak.sh" "$@" "$build" "$asan_build"
    ;;
  fuzz)
    install_missing "${fuzz_packages[@]}"
    exec "$here/scripts/fuzz_soak.sh" "$@"
    ;;
  *)
    echo "usage: scripts/dev.sh play [game options] | scripts/dev.sh test | scripts/dev.sh soak | scripts/dev.sh fuzz" >&2
    exit 2
    ;;
esac
