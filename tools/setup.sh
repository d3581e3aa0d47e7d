#!/usr/bin/env bash
# Sets up a bare Debian 12 machine for building Velmora and builds it.
# Safe to run again: it only installs what is missing and rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
SANITIZE="${SANITIZE:-OFF}"

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcairo2-dev libwebp-dev liblz4-dev
  nlohmann-json3-dev libcli11-dev libtweeny-dev libgtest-dev
  fonts-lobstertwo fonts-quicksand fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  xvfb xdotool sox libgl1-mesa-dri
)
source tools/debs.sh
mapfile -t missing < <(missing_debs "${packages[@]}")
# Node and npm may come from elsewhere than Debian (and then conflict with Debian's npm).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi
install_debs setup "${missing[@]}"

# The Fluent pictures come from npm, pinned by the committed lockfile.
stamp=node_modules/.velmora-lock
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DVELMORA_SANITIZE="$SANITIZE" -DVELMORA_WERROR=ON >/dev/null
cmake --build "$BUILD_DIR" --parallel
