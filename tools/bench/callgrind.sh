#!/usr/bin/env bash
# Instructions per frame under callgrind for the busiest screens: the engine's frame next to the
# same recorded draws made with plain SDL in the same run (the bench's two frame functions,
# counted apart with --toggle-collect). Instruction counts repeat exactly, unlike times.
# Usage: bash tools/bench/callgrind.sh [SCENE...]   (busiest cups jigsaw chain when none given)
# FRAMES (default 20) frames are counted, with the bench's ten warm-up frames; BUILD_DIR (build).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${BUILD_DIR:-build}"
FRAMES="${FRAMES:-20}"
if ! command -v valgrind >/dev/null 2>&1 || ! command -v callgrind_annotate >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "callgrind: installing valgrind" >&2
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends valgrind
fi
bench="$BUILD_DIR/tools/velmora_bench"
[ -x "$bench" ] || { echo "callgrind: build $bench first" >&2; exit 2; }
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(busiest cups jigsaw chain)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for scene in "${scenes[@]}"; do
  extra=()
  [ "$scene" = busiest ] && extra=(--rounds 7)  # the night round with the torch on
  valgrind --tool=callgrind --callgrind-out-file="$out/$scene.cg" --collect-atstart=no \
    --toggle-collect=velmora_bench_engine_frame --toggle-collect=velmora_bench_raw_sdl_frame \
    "$bench" --scene "$scene" --frames "$FRAMES" "${extra[@]}" >"$out/$scene.json" 2>"$out/$scene.log" ||
    { echo "callgrind: $scene failed:" >&2; tail -5 "$out/$scene.log" >&2; exit 1; }
  # Inclusive counts of the two functions; each ran FRAMES + 10 times.
  callgrind_annotate --inclusive=yes "$out/$scene.cg" 2>/dev/null |
    awk -v scene="$scene" -v n="$((FRAMES + 10))" '
      /velmora_bench_engine_frame/ && !e { gsub(",", "", $1); e = $1 }
      /velmora_bench_raw_sdl_frame/ && !r { gsub(",", "", $1); r = $1 }
      END {
        if (!e || !r) { print "callgrind: " scene ": the frame functions were not counted" > "/dev/stderr"; exit 1 }
        printf "{\"scene\":\"%s\",\"frames\":%d,\"engine_ir_per_frame\":%d,\"raw_sdl_ir_per_frame\":%d,\"engine_over_raw\":%.4f}\n",
               scene, n, e / n, r / n, e / r
      }'
done
