#!/usr/bin/env bash
# The game in a real window under Xvfb, answering a real pointer click made by xdotool.
set -euo pipefail
bin="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 1; }
# In the sanitizer build, the system's desktop libraries that a real window loads (D-Bus, the GL
# driver) keep a few allocations to exit; our own code's leaks are checked by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=""
trap 'exec 3>&- 2>/dev/null || true; kill $xvfb 2>/dev/null || true; [ -z "$game" ] || kill $game 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY="$display"
# A loaded machine can take seconds to bring the server up.
for _ in $(seq 300); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getmouselocation >/dev/null 2>&1 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

# The script comes through a pipe, a few commands at a time, each sent once the answers before
# it are in: the test waits only as long as the game takes, and a slow load (a sanitizer build)
# only delays the click. The click itself comes from outside, through X.
mkfifo "$work/script"
SDL_AUDIODRIVER=dummy "$bin" --seed 3 --script "$work/script" >"$work/out" 2>"$work/err" &
game=$!
exec 3>"$work/script"
sent=0
# Sends the commands given, one a line, and waits (at most about a minute) for their answers.
ask() {
  printf '%s\n' "$@" >&3
  sent=$((sent + $#))
  for _ in $(seq 1200); do
    [ "$(wc -l <"$work/out")" -ge "$sent" ] && return 0
    kill -0 "$game" 2>/dev/null || break
    sleep 0.05
  done
  echo "the game did not answer: $*"; cat "$work/err"; exit 1
}

# SDL may make its window again while it picks a renderer (a GL renderer wants a GL window, and a
# failed one gives the window back), so the window is looked up again when it is used, and it is
# the newest named Velmora that answers.
find_window() {
  local id
  for _ in $(seq 300); do
    kill -0 "$game" 2>/dev/null || break
    for id in $(xdotool search --name '^Velmora$' 2>/dev/null | tac); do
      xdotool getwindowgeometry --shell "$id" >"$work/geometry" 2>/dev/null && { win=$id; return 0; }
    done
    sleep 0.1
  done
  echo "no window named Velmora"; cat "$work/out" "$work/err"; exit 1
}
win=""
find_window

# Where the New game button is, once the title screen is up; then the title's buttons settle.
found=""
for _ in $(seq 240); do
  ask 'wait 250' 'node btn_new_game'
  tail -n1 "$work/out" | grep -q '"px":[0-9]' && { found=1; break; }
done
[ -n "$found" ] || { echo "the game did not report the New game button"; cat "$work/out"; exit 1; }
ask 'wait 1500' 'node btn_new_game'
px=$(tail -n1 "$work/out" | sed -nE 's/.*"px":([0-9.]+).*/\1/p')
py=$(tail -n1 "$work/out" | sed -nE 's/.*"py":([0-9.]+).*/\1/p')
[ -n "$px" ] && [ -n "$py" ] || { echo "the New game button went away"; cat "$work/out"; exit 1; }
find_window
eval "$(cat "$work/geometry")"
# Stage point to window point through the letterboxed scale.
read -r sx sy < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v px="$px" -v py="$py" 'BEGIN{s=w/874; if (h/576<s) s=h/576; ox=(w-874*s)/2; oy=(h-576*s)/2; printf "%d %d\n", ox+px*s, oy+py*s}')
# The game runs its window (a real-time wait) while the pointer moves and clicks.
printf 'wait 1000\n' >&3
sent=$((sent + 1))
xdotool mousemove --window "$win" "$sx" "$sy"
sleep 0.3
xdotool click --window "$win" 1
ask 'state'
# The new game's map comes after its transition; look until it is there, for at most 30 s.
for _ in $(seq 120); do
  tail -n1 "$work/out" | grep -q '"screen":"level select"' && break
  ask 'wait 250' 'state'
done
tail -n1 "$work/out"
tail -n1 "$work/out" | grep -q '"screen":"level select"' || { echo "the click did not start a new game"; tail -20 "$work/err"; exit 1; }
ask 'quit'
exec 3>&-
wait $game
game=""
echo "window test passed"
