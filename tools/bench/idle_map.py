#!/usr/bin/env python3
"""Share of a core the game takes while it idles on the world map in a window.

Drives the binary through its script on standard input (New game, past the popups, to the map),
lets it settle, then reads the process's CPU time from /proc over SECONDS of real time.
Usage: python3 tools/bench/idle_map.py BINARY [SECONDS]   (needs a display, e.g. under xvfb-run)
"""
import json
import os
import subprocess
import sys
import time

binary = sys.argv[1]
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
game = subprocess.Popen([binary, "--seed", "1", "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                        stderr=subprocess.DEVNULL, text=True, bufsize=1)


def ask(line):
    game.stdin.write(line + "\n")
    game.stdin.flush()
    return json.loads(game.stdout.readline())


def click(path):
    for _ in range(60):  # a window loads in real time: the title may take a while
        n = ask("node " + path)
        if n.get("px") is not None:
            break
        ask("wait 250")
    if not n.get("ok") or n.get("px") is None:
        sys.exit("cannot reach " + path + ": " + json.dumps(n))
    ask("click %s %s" % (n["px"], n["py"]))


ask("wait 3000")
for path, after in [("btn_new_game", 2500), ("popup_name.btn_skip", 1200), ("popup_intro.btn_continue", 1200),
                    ("popup_mood.btn_ok", 4000)]:
    click(path)
    ask("wait %d" % after)
screen = ask("state").get("screen")
if screen != "level select":
    sys.exit("not on the map: " + str(screen))

tick = os.sysconf("SC_CLK_TCK")


def cpu():
    with open("/proc/%d/stat" % game.pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick  # utime + stime


game.stdin.write("wait %d\n" % int((seconds + 2) * 1000))
game.stdin.flush()
time.sleep(1)
c0, t0 = cpu(), time.monotonic()
time.sleep(seconds)
c1, t1 = cpu(), time.monotonic()
game.stdout.readline()
game.stdin.write("quit\n")
game.stdin.close()
game.wait(timeout=10)
print(json.dumps({"screen": screen, "seconds": round(t1 - t0, 1), "core_share": round((c1 - c0) / (t1 - t0), 3)}))
