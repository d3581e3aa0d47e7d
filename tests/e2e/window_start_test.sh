#!/usr/bin/env bash
# A testing start in a window plays in as it does headless: the window's streaming must not leave
# a screen's pages late while the run goes as fast as frames go.
set -euo pipefail
bin="$1"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'state\nquit\n' >"$work/script"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --seed 1 --start-at world2 --script "$work/script" \
  >"$work/out" 2>"$work/err" || { echo "the start failed in a window"; cat "$work/err"; exit 1; }
grep -q '"screen":"level select"' "$work/out" || { echo "not on the map after the start"; cat "$work/out"; exit 1; }
echo "world2 reached in a window"
