#!/usr/bin/env bash
# The game in a real window under Xvfb, answering a real pointer click made by xdotool.
set -euo pipefail
bin="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 1; }

work=$(mktemp -d)
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; kill $game 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The script waits in real time and keeps reporting where New game is, so that a slow load (a
# sanitizer build) only delays the click; the click comes from outside, through X.
for _ in $(seq 120); do printf 'wait 250\nnode btn_new_game\n'; done >"$work/script"
printf 'wait 3000\nstate\n' >>"$work/script"
SDL_AUDIODRIVER=dummy "$bin" --seed 3 --script "$work/script" >"$work/out" 2>"$work/err" &
game=$!

win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Velmora$' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window named Velmora"; cat "$work/err"; exit 1; }

# Wait for the game to tell where the button is (once the title screen is up), then click there.
for _ in $(seq 600); do grep -q '"px":[0-9]' "$work/out" 2>/dev/null && break; sleep 0.05; done
sleep 1.5  # the title's buttons settle into place
px=$(grep '"px":[0-9]' "$work/out" | tail -n1 | sed -E 's/.*"px":([0-9.]+).*/\1/')
py=$(grep '"px":[0-9]' "$work/out" | tail -n1 | sed -E 's/.*"py":([0-9.]+).*/\1/')
[ -n "$px" ] && [ -n "$py" ] || { echo "the game did not report the New game button"; cat "$work/out"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
# Stage point to window point through the letterboxed scale.
read -r sx sy < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v px="$px" -v py="$py" 'BEGIN{s=w/874; if (h/576<s) s=h/576; ox=(w-874*s)/2; oy=(h-576*s)/2; printf "%d %d\n", ox+px*s, oy+py*s}')
xdotool mousemove --window "$win" "$sx" "$sy"
sleep 0.3
xdotool click --window "$win" 1
wait $game || true
tail -n1 "$work/out"
tail -n1 "$work/out" | grep -q '"screen":"level select"' || { echo "the click did not start a new game"; tail -20 "$work/err"; exit 1; }
echo "window test passed"
