#!/usr/bin/env python3
"""Window start: from exec to the first frame presented, whole process, timed from outside.

    bench/window_start.py [build/release/app/wildride] [runs]

Needs DISPLAY (Xvfb will do). Each run starts the game on a script that loads the gameplay
scene and prints a marker once a frame of it has been swapped to the window; the time of
every line the game prints is taken as it arrives (through a terminal, so nothing waits in
a buffer), which splits the start into its steps: the window and GL context ("Window:"),
sound ("Sound:"), the scene, the first frame shown. The data folder is kept between runs,
as a player's is, so every counted run after the first is warm. Prints the median, the
lowest and the highest of each step over the runs.
"""
import os
import pty
import select
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MARKER = "first gameplay frame shown"
STEPS = [("window and GL context", "Window:"), ("sound", "Sound:"), ("first gameplay frame shown", MARKER)]


def one_run(game, script, folder):
    leader, follower = pty.openpty()
    started = time.monotonic()
    child = subprocess.Popen(
        [game, "--script", script, "--prefs", os.path.join(folder, "progress.db"), "--data-dir",
         os.path.join(folder, "data")],
        stdin=subprocess.DEVNULL, stdout=follower, stderr=follower)
    os.close(follower)
    seen = {}
    pending = b""
    while True:
        ready, _, _ = select.select([leader], [], [], 30)
        if not ready:
            break
        try:
            chunk = os.read(leader, 65536)
        except OSError:  # the terminal closes with the child
            break
        if not chunk:
            break
        now = time.monotonic()
        pending += chunk
        *lines, pending = pending.split(b"\n")
        for line in lines:
            text = line.decode(errors="replace")
            for name, prefix in STEPS:
                if name not in seen and text.startswith(prefix):
                    seen[name] = (now - started) * 1000
    child.wait()
    os.close(leader)
    return seen


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "release", "app", "wildride")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    if not os.environ.get("DISPLAY"):
        sys.exit("window_start.py: needs DISPLAY (Xvfb :N will do)")
    with tempfile.TemporaryDirectory(prefix="wildride-window-start.") as folder:
        script = os.path.join(folder, "start.wrs")
        with open(script, "w") as f:
            f.write("scene GamePlay\nframes 1\necho " + MARKER + "\n")
        one_run(game, script, folder)  # warm-up: fills the data folder and the driver's shader cache
        results = [one_run(game, script, folder) for _ in range(runs)]
    for name, _ in STEPS:
        times = [r[name] for r in results if name in r]
        if not times:
            print(f"{name}: never seen")
            continue
        print(f"{name}: median {statistics.median(times):.0f} ms (min {min(times):.0f}, max {max(times):.0f}, "
              f"{len(times)} of {runs} runs)")


if __name__ == "__main__":
    main()
