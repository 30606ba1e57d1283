#!/usr/bin/env bash
# Set-up, build and run for a fresh Debian 12 machine; quick when nothing changed.
#   scripts/dev.sh play [game options]   install what is missing, build, start the game
#   scripts/dev.sh test                  install what is missing, build, run every test
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MOSAIQ_BUILD_DIR:-$here/build}"

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libphysfs-dev libfontconfig-dev fonts-ipafont-mincho
  librsvg2-dev libcairo2-dev libmp3lame-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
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
    cd "$build"
    exec ctest --output-on-failure -j "$(nproc)" --timeout 600
    ;;
  *)
    echo "usage: scripts/dev.sh play [game options] | scripts/dev.sh test" >&2
    exit 2
    ;;
esac
