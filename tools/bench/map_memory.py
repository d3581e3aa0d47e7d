#!/usr/bin/env python3
"""Resident memory on the map after each world, and the peak so far.

Usage: python3 tools/bench/map_memory.py build/velmora [game options, e.g. --art 1x]

Each line is one headless run from a testing start (world2, world3, final, end): the script, fed
through a FIFO, waits 3 s on the screen the start leaves, then the game's VmRSS and VmHWM are read
from /proc before it quits. A run whose map grows from world to world keeps something per visit.
"""
import os
import subprocess
import sys
import tempfile


def main():
    binary, extra = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as tmp:
        for point in ["world2", "world3", "final", "end"]:
            fifo = os.path.join(tmp, point)
            os.mkfifo(fifo)
            args = [binary, "--headless", "--seed", "1", "--script", fifo, "--start-at", point] + extra
            game = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            with open(fifo, "w") as script:
                script.write("wait 3000\nstate\n")
                script.flush()
                game.stdout.readline()
                state = game.stdout.readline()
                screen = state.split('"screen":"')[1].split('"')[0] if '"screen":"' in state else "?"
                with open(f"/proc/{game.pid}/status") as f:
                    kb = {l.split(":")[0]: int(l.split()[1]) for l in f if l.startswith(("VmRSS", "VmHWM"))}
                script.write("quit\n")
            game.wait()
            print(f"{point}: {screen}, VmRSS {kb['VmRSS'] // 1024} MB, peak {kb['VmHWM'] // 1024} MB", flush=True)


if __name__ == "__main__":
    main()
