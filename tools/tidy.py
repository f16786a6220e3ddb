#!/usr/bin/env python3
"""Runs clang-tidy on every source file of a built tree, in parallel, and only where needed.

    tools/tidy.py BUILD_DIR [-j JOBS] [--all] [FILE...]

A file is checked again only when something it is made of has changed since it last passed:
its text, the project headers it includes (as the last build recorded them), its compile
command, .clang-tidy or clang-tidy itself. The passes are remembered in BUILD_DIR/tidy-passed.
Exit status 1 when clang-tidy reports anything, 2 when it cannot run at all.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import shutil
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
# The game's own layers. Tests and benchmarks are left out: on two cores checking them too would
# add most of half again to a cold run, and their faults show as failing tests anyway.
SOURCE_DIRS = ("app", "engine", "game", "kit")


def ours(path):
    rel = os.path.relpath(os.path.realpath(path), ROOT)
    return rel.split(os.sep, 1)[0] in SOURCE_DIRS


def header_deps(build):
    """Object file -> the project headers it was built from, by ninja's record of the last build."""
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    deps, target = {}, None
    for line in out.splitlines():
        if not line.strip():
            target = None
        elif not line.startswith(" "):
            target = line.split(":", 1)[0]
            deps[target] = []
        elif target is not None:
            header = os.path.normpath(os.path.join(build, line.strip()))
            if ours(header):
                deps[target].append(header)
    return deps


def object_of(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    for i, arg in enumerate(args[:-1]):
        if arg == "-o":
            return os.path.normpath(os.path.relpath(os.path.join(entry["directory"], args[i + 1]), entry["directory"]))
    return None


def digest(parts, files):
    h = hashlib.sha256()
    for part in parts:
        h.update(part.encode())
        h.update(b"\0")
    for name in sorted(set(files)):
        h.update(name.encode())
        try:
            with open(name, "rb") as f:
                h.update(f.read())
        except OSError:
            h.update(b"missing")
    return h.hexdigest()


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
        entries = [e for e in json.load(f) if ours(os.path.join(e["directory"], e["file"]))]
    if options.files:
        wanted = {os.path.realpath(p) for p in options.files}
        entries = [e for e in entries if os.path.realpath(os.path.join(e["directory"], e["file"])) in wanted]

    version = subprocess.run([tidy, "--version"], capture_output=True, text=True).stdout
    with open(os.path.join(ROOT, ".clang-tidy")) as f:
        config = "".join(line for line in f if not line.lstrip().startswith("#"))
    deps = header_deps(build)
    passed_dir = os.path.join(build, "tidy-passed")
    os.makedirs(passed_dir, exist_ok=True)

    work = []
    for e in entries:
        source = os.path.realpath(os.path.join(e["directory"], e["file"]))
        obj = object_of(e)
        headers = deps.get(obj)
        # Without a record of its headers a file can never be known unchanged.
        key = digest([version, config, e.get("command", " ".join(e.get("arguments", [])))], [source] + headers) \
            if headers is not None else None
        if key and not options.all and os.path.exists(os.path.join(passed_dir, key)):
            continue
        work.append((source, key))

    print(f"tidy: {len(work)} of {len(entries)} files to check, {options.jobs} at a time", flush=True)

    def check(item):
        source, key = item
        # GCC's warning flags mean nothing to clang. Clang's own warnings stay on, but for unused
        # constants, which GCC's -Wall leaves alone in C++ as well: the build decides that.
        result = subprocess.run([tidy, "-p", build, "--quiet", "--extra-arg=-Wno-unknown-warning-option",
                                 "--extra-arg=-Wno-unused-const-variable", source], capture_output=True, text=True)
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
