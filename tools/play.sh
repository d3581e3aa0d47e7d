#!/usr/bin/env bash
# Set everything up, then start the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
exec ./build/velmora "$@"
