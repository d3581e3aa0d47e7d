#!/usr/bin/env bash
# Writes the game's screenshots as PNGs, headless. Builds nothing: build first.
#   tools/screenshots.sh [OUT_DIR]      (default docs/screenshots; BUILD_DIR picks the build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
shots="${BUILD_DIR:-build}/tools/velmora_shots"
if [ ! -x "$shots" ]; then
  echo "screenshots: $shots is missing; build the project first" >&2
  exit 1
fi
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$shots" --out "${1:-docs/screenshots}"
