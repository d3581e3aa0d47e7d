#!/usr/bin/env python3
"""Launch to a title that takes clicks: whole processes, several runs, medians.

Each run starts the binary with its script on standard input and asks, in steps of STEP ms of
game time, whether a click now reaches New game; the wall time from the process's start to that
answer, the game clock then, and the process's CPU time are taken. Headless unless --windowed
(then under a display, e.g. xvfb-run -a; a wait there runs in real time).
Usage: python3 tools/bench/startup.py BINARY [--windowed] [--runs N] [--step MS]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("binary")
parser.add_argument("--windowed", action="store_true")
parser.add_argument("--runs", type=int, default=5)
parser.add_argument("--step", type=int, default=20)
args = parser.parse_args()
tick = os.sysconf("SC_CLK_TCK")


def cpu_s(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick  # utime + stime


def one_run():
    command = [args.binary, "--seed", "1", "--script", "-"] + ([] if args.windowed else ["--headless"])
    t0 = time.monotonic()
    game = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True, bufsize=1)

    def ask(line):
        game.stdin.write(line + "\n")
        game.stdin.flush()
        answer = game.stdout.readline()
        if not answer:
            sys.exit("the game ended before its title took clicks")
        return json.loads(answer)

    t = 0
    for _ in range(int(30000 / args.step)):
        n = ask("node btn_new_game")
        if n.get("shown") and n.get("px") is not None:
            wall = time.monotonic() - t0
            cpu = cpu_s(game.pid)
            screen = ask("state").get("screen")
            ask("quit")
            game.wait(timeout=30)
            return {"wall_s": wall, "cpu_s": cpu, "game_ms": t, "screen": screen}
        t = ask("wait %d" % args.step)["t"]
    game.kill()
    sys.exit("the title never took clicks in 30 s of game time")


runs = [one_run() for _ in range(args.runs)]
median = lambda key: round(statistics.median(r[key] for r in runs), 3)
print(json.dumps({
    "window": args.windowed,
    "runs": len(runs),
    "screen": runs[0]["screen"],
    "median_wall_s": median("wall_s"),
    "median_cpu_s": median("cpu_s"),
    "median_game_ms": median("game_ms"),
    "wall_s": [round(r["wall_s"], 3) for r in runs],
}))
