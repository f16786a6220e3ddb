#!/usr/bin/env python3
"""Runs clang-tidy on every source file of a built tree, in parallel, and only where needed.

    tools/tidy.py BUILD_DIR [-j JOBS] [--all] [FILE...]

A file is checked again only when something it is made of has changed since it last passed:
its text, every header it includes (as the last build recorded them), its compile command,
.clang-tidy or clang-tidy itself. A pass is remembered under the hash of all of these, outside
the checkout ($WILDRIDE_TIDY_CACHE, by default ~/.cache/wildride/tidy-passed), so that another
checkout on the same machine, a fresh clone included, checks again only what differs, as
ccache does for compiling. Paths inside the checkout enter the hash relative to it.
Exit status 1 when clang-tidy reports anything, 2 when it cannot run at all.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import time

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
# The game's own layers. Tests and benchmarks are left out: on two cores checking them too would
# add most of half again to a cold run, and their faults show as failing tests anyway.
SOURCE_DIRS = ("app", "engine", "game", "kit")


def ours(path):
    rel = os.path.relpath(os.path.realpath(path), ROOT)
    return rel.split(os.sep, 1)[0] in SOURCE_DIRS


UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"$')


def grouped_sources(path):
    """The sources a unity group of cmake/Unity.cmake compiles, or None for an ordinary source."""
    if os.sep + "unity" + os.sep not in path or not path.endswith(".cpp"):
        return None
    with open(path) as f:
        lines = f.read().splitlines()
    if not lines or not lines[0].startswith("// Made by cmake/Unity.cmake"):
        return None
    return [os.path.join(ROOT, m.group(1)) for m in map(UNITY_INCLUDE.match, lines[1:]) if m]


def each_source(entries):
    """One entry a source: a unity group's command stands for each of its sources alone, which is
    how clang-tidy reads them (so a source must still include what it uses)."""
    out = []
    for e in entries:
        group_file = os.path.normpath(os.path.join(e["directory"], e["file"]))
        sources = grouped_sources(group_file)
        if sources is None:
            out.append(e)
            continue
        for source in sources:
            args = [source if os.path.normpath(os.path.join(e["directory"], a)) == group_file else a
                    for a in e["arguments"]]
            out.append({"directory": e["directory"], "file": source, "arguments": args, "group": sources})
    return out


def header_deps(build):
    """Object file -> every header it was built from, by ninja's record of the last build.

    A precompiled header stands for the headers it was made from, which are what clang-tidy
    reads (it is given the sources without the precompiled header).
    """
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    deps, target = {}, None
    for line in out.splitlines():
        if not line.strip():
            target = None
        elif not line.startswith(" "):
            target = line.split(":", 1)[0]
            deps[target] = []
        elif target is not None:
            deps[target].append(os.path.normpath(os.path.join(build, line.strip())))
    by_path = {os.path.normpath(os.path.join(build, t)): files for t, files in deps.items()}
    for files in deps.values():
        files[:] = [h for f in files for h in (by_path.get(f, []) if is_pch(f) else [f]) if not is_pch(h)]
    return deps


def is_pch(path):
    return path.endswith((".gch", ".pch")) or os.path.basename(path).startswith("cmake_pch.")


def without_pch(args):
    """The compile arguments without CMake's precompiled header, which is GCC's and means nothing to clang."""
    out, skip = [], False
    for i, arg in enumerate(args):
        if skip:
            skip = False
        elif arg == "-include" and i + 1 < len(args) and is_pch(args[i + 1]):
            skip = True
        elif arg == "-Winvalid-pch" or (arg.startswith("-include") and is_pch(arg[len("-include"):])):
            pass
        else:
            out.append(arg)
    return out


def object_of(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    for i, arg in enumerate(args[:-1]):
        if arg == "-o":
            return os.path.normpath(os.path.relpath(os.path.join(entry["directory"], args[i + 1]), entry["directory"]))
    return None


def portable(text, build):
    """Paths inside this checkout written relative to it, so that every clone hashes alike."""
    return text.replace(build, "<build>").replace(ROOT, "<root>")


_file_hashes = {}


def file_hash(name):
    if name not in _file_hashes:
        try:
            with open(name, "rb") as f:
                _file_hashes[name] = hashlib.sha256(f.read()).hexdigest()
        except OSError:
            _file_hashes[name] = "missing"
    return _file_hashes[name]


def digest(parts, files, build):
    h = hashlib.sha256()
    for part in parts:
        h.update(portable(part, build).encode())
        h.update(b"\0")
    for name in sorted(set(files)):
        h.update(portable(name, build).encode())
        h.update(file_hash(name).encode())
    return h.hexdigest()


def cache_dir():
    if os.environ.get("WILDRIDE_TIDY_CACHE"):
        return os.environ["WILDRIDE_TIDY_CACHE"]
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "wildride", "tidy-passed")


def forget_old(passed_dir, days=30):
    """Stamps unused for a month go, so the cache does not grow for ever (a hit renews its stamp)."""
    limit = time.time() - days * 86400
    for name in os.listdir(passed_dir):
        path = os.path.join(passed_dir, name)
        try:
            if os.path.getmtime(path) < limit:
                os.remove(path)
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--all", action="store_true", help="check every file, remembered passes or not")
    parser.add_argument("files", nargs="*", help="only these sources")
    options = parser.parse_args()

    tidy = shutil.which("clang-tidy-14") or shutil.which("clang-tidy")
    if not tidy:
        print("tidy: clang-tidy is not installed (Debian package clang-tidy)", file=sys.stderr)
        return 2
    build = os.path.realpath(options.build)
    database = os.path.join(build, "compile_commands.json")
    if not os.path.exists(database):
        print(f"tidy: no {database}; configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON", file=sys.stderr)
        return 2
    with open(database) as f:
        entries = json.load(f)
    for e in entries:
        e["arguments"] = without_pch(e.get("arguments") or shlex.split(e["command"]))
        e.pop("command", None)
    entries = [e for e in each_source(entries) if ours(os.path.join(e["directory"], e["file"]))]
    if options.files:
        wanted = {os.path.realpath(p) for p in options.files}
        entries = [e for e in entries if os.path.realpath(os.path.join(e["directory"], e["file"])) in wanted]

    version = subprocess.run([tidy, "--version"], capture_output=True, text=True).stdout
    with open(os.path.join(ROOT, ".clang-tidy")) as f:
        config = "".join(line for line in f if not line.lstrip().startswith("#"))
    deps = header_deps(build)
    passed_dir = cache_dir()
    os.makedirs(passed_dir, exist_ok=True)
    forget_old(passed_dir)
    # clang-tidy reads the commands from a copy of the database without the precompiled headers.
    tidy_db = os.path.join(build, "tidy")
    os.makedirs(tidy_db, exist_ok=True)
    with open(os.path.join(tidy_db, "compile_commands.json"), "w") as f:
        json.dump([{k: v for k, v in e.items() if k != "group"} for e in entries], f, indent=1)
    extra = ["--extra-arg=-Wno-unknown-warning-option", "--extra-arg=-Wno-unused-const-variable"]

    work = []
    for e in entries:
        source = os.path.realpath(os.path.join(e["directory"], e["file"]))
        obj = object_of(e)
        headers = deps.get(obj)
        if headers is not None and "group" in e:
            # The group's other sources are not this one's to be checked again for.
            others = {os.path.realpath(s) for s in e["group"]} - {source}
            headers = [h for h in headers if os.path.realpath(h) not in others]
        # Without a record of its headers a file can never be known unchanged.
        key = digest([version, config, " ".join(extra), e["directory"], shlex.join(e["arguments"])],
                     [source] + headers, build) if headers is not None else None
        stamp = os.path.join(passed_dir, key) if key else None
        if stamp and not options.all and os.path.exists(stamp):
            os.utime(stamp)
            continue
        work.append((source, key))

    print(f"tidy: {len(work)} of {len(entries)} files to check, {options.jobs} at a time", flush=True)

    def check(item):
        source, key = item
        # GCC's warning flags mean nothing to clang. Clang's own warnings stay on, but for unused
        # constants, which GCC's -Wall leaves alone in C++ as well: the build decides that.
        result = subprocess.run([tidy, "-p", tidy_db, "--quiet", *extra, source], capture_output=True, text=True)
        findings = "\n".join(line for line in (result.stdout + result.stderr).splitlines()
                             if not line.endswith("warnings generated.") and "Suppressed" not in line
                             and "Use -header-filter" not in line and "Use -system-headers" not in line)
        ok = result.returncode == 0 and "warning:" not in findings and "error:" not in findings
        if ok and key:
            open(os.path.join(passed_dir, key), "w").close()
        return source, ok, findings

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for source, ok, findings in pool.map(check, work):
            if not ok:
                failed += 1
                print(f"tidy: {os.path.relpath(source, ROOT)}\n{findings.strip()}\n", flush=True)
    if failed:
        print(f"tidy: findings in {failed} file(s)", file=sys.stderr)
        return 1
    print("tidy: no findings")
    return 0


if __name__ == "__main__":
    sys.exit(main())
