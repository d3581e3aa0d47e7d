#!/usr/bin/env bash
# Writes the game's screenshots as PNGs, headless: the map's, one per round, then the games between rounds.
# Sets up and builds first (tools/setup.sh: installs what is missing, rebuilds what changed).
#   tools/screenshots.sh [OUT_DIR]      (default docs/screenshots; BUILD_DIR picks the build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR="${BUILD_DIR:-build}"
bash tools/setup.sh
shots="$BUILD_DIR/tools/velmora_shots"
if [ ! -x "$shots" ]; then
  echo "screenshots: $shots is missing after the build" >&2
  exit 1
fi
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$shots" --out "${1:-docs/screenshots}"
