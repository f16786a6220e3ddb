#!/usr/bin/env python3
"""Window memory: how much of the game's resident memory is its own and how much is the
software GL driver's, measured from outside the process.

    bench/window_memory.py [--frames N] [--cores 2,3] [--heaptrack] [--game PATH] SCENE|LEVEL_INDEX...

Starts its own Xvfb (1280x720x24) and runs, pinned to the same two cores under Mesa's
software renderer:

- the baseline: glxgears in a 1280x720 window, read once it has drawn for five seconds
  (its first frame-rate line): the driver, its threads and a window of that size, with
  next to no drawing of its own;
- each scene asked for (a name like Herd, or a level index for the gameplay scene), read
  after N frames of play at a steady state: the median of five readings 0.4 s apart.

For each it prints the resident set (Rss) from /proc/PID/smaps, split into the driver's
libraries (Mesa, Gallium, LLVM and what only they use), the game's own binary, the other
libraries, the malloc heap and the other anonymous memory (thread stacks, llvmpipe's
compiled shaders, large blocks). The game's share is its Rss minus the baseline's.

With --heaptrack the scene is also run under heaptrack and the heap alive at the reading is split by
who asked for it: the game's code (a stack through wr:: and no GL or SDL call), the driver
on behalf of the game's drawing (a stack through wr:: into a GL call: buffers, textures,
compiled shaders, queued triangles), the window and its GL context, and the driver and
libraries alone.
"""
import argparse
import collections
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MARKER = "memory: measure now"
READINGS = 5
SIZE = (1280, 720)

# Libraries the software driver brings (and nothing else in the game uses).
DRIVER = re.compile(r"libgallium|libLLVM|_dri\.so|libGLX_mesa|libglapi|libEGL_mesa|libgbm|libdrm|libz3|"
                    r"libelf|libsensors|libedit|libxml2|libxshmfence|libxcb-(dri|present|sync|glx|randr|xfixes|shm)|"
                    r"libX11-xcb|libicu|libLTO|libclang|libvulkan|libwayland")


def smaps(pid):
    """Resident kB of a process by kind of mapping."""
    kinds = collections.Counter()
    libraries = collections.Counter()
    others = collections.Counter()
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            head = line.split(None, 5)
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                name = head[5].strip() if len(head) > 5 else ""
                continue
            if head[0] != "Rss:":
                continue
            kb = int(head[1])
            if name == "[heap]":
                kind = "heap"
            elif name == "" or name.startswith("[anon") or name.startswith("[stack"):
                kind = "anonymous"
            elif name.startswith("["):
                kind = "other"
            elif DRIVER.search(name):
                kind = "driver libraries"
                libraries[os.path.basename(name)] += kb
            elif "wildride" in os.path.basename(name) or "glxgears" in os.path.basename(name):
                kind = "program"
            else:
                kind = "other files"
                others[os.path.basename(name)] += kb
            kinds[kind] += kb
    with open(f"/proc/{pid}/status") as f:
        status = dict(line.split(":", 1) for line in f if ":" in line)
    # The mappings' sum, not VmRSS: the kernel updates that counter lazily, thread by thread.
    kinds["Rss"] = sum(kinds.values())
    kinds["peak (VmHWM)"] = int(status["VmHWM"].split()[0])
    return kinds, libraries, others


def steady_reading(pid, count):
    """The median by resident total of `count` readings a little apart: the driver's frames in
    flight make single readings of a busy scene swing by a few megabytes."""
    readings = []
    for i in range(count):
        if i:
            time.sleep(0.4)
        readings.append(smaps(pid))
    readings.sort(key=lambda r: r[0]["Rss"])
    return readings[len(readings) // 2]


def descendant_running(root, program):
    """The process under `root` (itself included) that runs `program`, else None."""
    pending = [root]
    while pending:
        pid = pending.pop()
        try:
            if os.path.realpath(f"/proc/{pid}/exe") == os.path.realpath(program):
                return pid
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                pending += [int(c) for c in f.read().split()]
        except OSError:
            continue
    return None


def run_until(command, marker, env, timeout=240, program=None):
    """Starts `command` on a terminal (so its lines come as they are written), reads the
    memory of `program` (the command itself when None) when a line starts with `marker`,
    then stops it. With `program`, only that process is killed outright, so what runs it
    (heaptrack) can write down what was alive at that moment."""
    leader, follower = pty.openpty()
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=follower, stderr=follower, env=env,
                             start_new_session=True)
    os.close(follower)
    result = None
    pending = b""
    output = []
    deadline = time.monotonic() + timeout
    while result is None and time.monotonic() < deadline:
        ready, _, _ = select.select([leader], [], [], 5)
        if not ready:
            if child.poll() is not None:
                break
            continue
        try:
            chunk = os.read(leader, 65536)
        except OSError:
            break
        if not chunk:
            break
        pending += chunk
        *lines, pending = pending.split(b"\n")
        for line in lines:
            text = line.decode(errors="replace").strip()
            output.append(text)
            if text.startswith(marker):
                target = descendant_running(child.pid, program) if program else child.pid
                result = steady_reading(target, 1 if program else READINGS)
                if program:
                    os.kill(target, signal.SIGKILL)
                break
    if program and result is not None:
        child.wait(timeout=600)
    if child.poll() is None:
        os.killpg(child.pid, signal.SIGTERM)
    child.wait()
    os.close(leader)
    if result is None:
        sys.exit("no reading of " + " ".join(command) + ":\n" + "\n".join(output[-20:]))
    return result


def scene_script(what, frames):
    lines = []
    if what.isdigit():
        lines += ["prefs set SelectedMode int 0", "prefs set UnlockedLevelsCount int 10",
                  f"prefs set SelectedLevel int {what}", "prefs set IsStartHelpShown int 1", "scene GamePlay",
                  "frames 2", "click ObjectiveCanvas/ObjectiveScreen/Box/SkipButton"]
    else:
        lines.append(f"scene {what}")
    lines += [f"frames {frames}", f"echo {MARKER}", "frames 100000"]
    return "\n".join(lines) + "\n"


def heap_split(game, what, script, folder, env, cores):
    """Heap bytes alive at the reading (the game killed then, so heaptrack counts them as never
    freed) by who asked for them, and by the game's function nearest to each allocation."""
    out = os.path.join(folder, f"heaptrack.{what}")
    command = ["taskset", "-c", cores, "heaptrack", "-o", out, game, "--prefs", os.path.join(folder, "h.db"),
               "--no-sound", "--fps", "0", "--width", str(SIZE[0]), "--height", str(SIZE[1]), "--script", script]
    run_until(command, MARKER, env, timeout=600, program=game)
    data = next(os.path.join(folder, f) for f in os.listdir(folder) if f.startswith(f"heaptrack.{what}"))
    stacks = os.path.join(folder, "stacks.txt")
    subprocess.run(["heaptrack_print", "-f", data, "--flamegraph-cost-type", "leaked", "-F", stacks],
                   stdout=subprocess.DEVNULL, check=True)
    split = collections.Counter()
    callers = collections.Counter()
    with open(stacks) as f:
        for line in f:
            stack, _, count = line.rstrip("\n").rpartition(" ")
            frames = stack.split(";")
            own = [i for i, fr in enumerate(frames) if "wr::" in fr]
            if not own:
                split["driver and libraries alone"] += int(count)
                continue
            below = frames[own[-1] + 1:]
            # The driver's own frames have no symbols (bare addresses) or are GL, GLX and SDL calls.
            if any(re.match(r"0x|(epoxy_)?gl[A-Z]|glX|SDL_", fr) for fr in below):
                if any("RenderWindow::open" in fr for fr in frames):
                    split["the window and GL context"] += int(count)
                else:
                    split["driver, for the game's drawing"] += int(count)
            else:
                split["the game's own"] += int(count)
            callers[frames[own[-1]]] += int(count)
    return split, callers


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("scenes", nargs="+")
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--cores", default="2,3")
    parser.add_argument("--heaptrack", action="store_true")
    parser.add_argument("--game", default=os.path.join(HERE, "..", "build", "release", "app", "wildride-window"),
                        help="the window front end (wildride-window), run directly so heaptrack follows it")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="window_memory.")
    display = next(n for n in range(170, 260) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", f"{SIZE[0]}x{SIZE[1]}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.1)
        env = dict(os.environ, DISPLAY=f":{display}", LIBGL_ALWAYS_SOFTWARE="1")
        readings = {}
        readings["baseline (glxgears)"] = run_until(
            ["taskset", "-c", args.cores, "glxgears", "-geometry", f"{SIZE[0]}x{SIZE[1]}"], "", env)
        for what in args.scenes:
            script = os.path.join(folder, f"{what}.wrs")
            with open(script, "w") as f:
                f.write(scene_script(what, args.frames))
            readings[what] = run_until(
                ["taskset", "-c", args.cores, args.game, "--prefs", os.path.join(folder, f"{what}.db"), "--no-sound",
                 "--fps", "0", "--width", str(SIZE[0]), "--height", str(SIZE[1]), "--script", script], MARKER, env)
        kinds = ["Rss", "peak (VmHWM)", "driver libraries", "program", "other files", "heap", "anonymous", "other"]
        print(f"resident MB after {args.frames} frames at {SIZE[0]}x{SIZE[1]}, llvmpipe on cores {args.cores}")
        print(f"{'':22}" + "".join(f"{k:>18}" for k in kinds) + f"{'minus baseline':>18}")
        base = readings["baseline (glxgears)"][0]["Rss"]
        for name, (values, *_) in readings.items():
            print(f"{name:22}" + "".join(f"{values[k] / 1024:18.1f}" for k in kinds) +
                  f"{(values['Rss'] - base) / 1024:18.1f}")
        for name, (_, libraries, others) in readings.items():
            top = ", ".join(f"{lib} {kb / 1024:.1f}" for lib, kb in libraries.most_common(4))
            print(f"driver libraries of {name}: {top}")
            top = ", ".join(f"{lib} {kb / 1024:.1f}" for lib, kb in others.most_common(40))
            print(f"other files of {name}: {top}")
        if args.heaptrack and shutil.which("heaptrack"):
            for what in args.scenes:
                split, callers = heap_split(args.game, what, os.path.join(folder, f"{what}.wrs"), folder, env, args.cores)
                print(f"heap alive after {args.frames} frames, {what} (heaptrack): " +
                      ", ".join(f"{k} {v / 1048576:.1f} MB" for k, v in split.most_common()))
                for caller, size in callers.most_common(12):
                    print(f"  {size / 1048576:7.2f} MB under {caller}")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
