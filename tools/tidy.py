#!/usr/bin/env python3
"""Checks the sources of a built tree, in parallel, and only where needed:

- clang-tidy on the game's sources, a whole unity group (cmake/Unity.cmake) at a time, as the
  build compiles them: the library headers they share are read and matched once a group, which
  costs a fraction of reading them once a source;
- each source of a group compiled alone (the build's own command, -fsyntax-only; the game's
  sources without the precompiled headers), so that one that uses what it does not include
  (what a neighbour in its group brings, or for the game the precompiled headers) fails here
  rather than the day a new file moves the group's edges or a tree is built without them.

    tools/tidy.py BUILD_DIR [-j JOBS] [--all] [FILE...]

A check is run again only when something it reads has changed since it last passed: the
sources, every header they include (as the last build recorded them), the command, .clang-tidy
and the tool's version. A pass is remembered under the hash of all of these, outside the
checkout ($WILDRIDE_TIDY_CACHE, by default ~/.cache/wildride/tidy-passed), so that another
checkout on the same machine, a fresh clone included, checks again only what differs, as
ccache does for compiling. Paths inside the checkout enter the hash relative to it.
Exit status 1 when a check reports anything, 2 when it cannot run at all.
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
# clang-tidy reads the game's own layers. Tests and benchmarks are left out: on two cores checking
# them too would add most of half again to a cold run, and their faults show as failing tests
# anyway. They are compiled alone all the same: a group hides a missing include in them as well.
SOURCE_DIRS = ("app", "engine", "game", "kit")
ALONE_DIRS = SOURCE_DIRS + ("tests", "bench")


def top_folder(path):
    return os.path.relpath(os.path.realpath(path), ROOT).split(os.sep, 1)[0]


def ours(path):
    return top_folder(path) in SOURCE_DIRS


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


def with_file(args, directory, old, new):
    """The compile arguments with the source OLD replaced by NEW."""
    return [new if os.path.normpath(os.path.join(directory, a)) == old else a for a in args]


def alone_args(args):
    """A compile command that only reads the source: no object file, nothing written."""
    out, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        else:
            out.append(arg)
    return out + ["-fsyntax-only"]


def tidy_copy(group_file, build, tidy_db):
    """A copy of a group file for clang-tidy, whose includes of .cpp files are the point of it."""
    copy = os.path.join(tidy_db, "unity", os.path.relpath(group_file, build))
    with open(group_file) as f:
        lines = f.read().splitlines()
    text = "".join(line + ("  // NOLINT(bugprone-suspicious-include)" if UNITY_INCLUDE.match(line) else "") + "\n"
                   for line in lines)
    os.makedirs(os.path.dirname(copy), exist_ok=True)
    try:
        with open(copy) as f:
            if f.read() == text:
                return copy
    except OSError:
        pass
    with open(copy, "w") as f:
        f.write(text)
    return copy


UNUSED_USING = re.compile(r"\busing\s+(?!namespace\b)(?:typename\s+)?[\w:]*::(\w+)\s*;")
COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
BRACE_OR_END = re.compile(r"[{};]")


def blanked(text):
    """TEXT with its comments and literals blanked out, every character kept in its place."""
    return COMMENT_OR_TEXT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def in_class(code, position):
    """Whether POSITION of CODE is directly inside a class body (a using-declaration there names
    a member for the class's users, not for the file)."""
    scopes, statement = [], 0
    for m in BRACE_OR_END.finditer(code, 0, position):
        if m.group(0) == "{":
            head = code[statement:m.start()]
            scopes.append(bool(re.search(r"\b(class|struct|union)\b", head)) and "(" not in head)
        elif m.group(0) == "}" and scopes:
            scopes.pop()
        statement = m.end()
    return bool(scopes) and scopes[-1]


def unused_usings(source):
    """The using-declarations of SOURCE, outside classes, whose name the rest of it never
    mentions. clang-tidy finds these only in the file it was given, which for a grouped source is
    the group file."""
    with open(source) as f:
        code = blanked(f.read())
    found = []
    for m in UNUSED_USING.finditer(code):
        if not in_class(code, m.start()) and not re.search(r"\b%s\b" % re.escape(m.group(1)), code[m.end():]):
            line = code.count("\n", 0, m.start()) + 1
            found.append(f"{os.path.relpath(source, ROOT)}:{line}: using-declaration of '{m.group(1)}' is unused")
    return found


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


def tool_version(command):
    return subprocess.run([command, "--version"], capture_output=True, text=True).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--all", action="store_true", help="check everything, remembered passes or not")
    parser.add_argument("files", nargs="*", help="only these sources (and the groups they are in)")
    options = parser.parse_intermixed_args()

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
    wanted = {os.path.realpath(p) for p in options.files}

    tidy_version = tool_version(tidy)
    with open(os.path.join(ROOT, ".clang-tidy")) as f:
        config = "".join(line for line in f if not line.lstrip().startswith("#"))
    # GCC's warning flags mean nothing to clang. Clang's own warnings stay on, but for unused
    # constants, which GCC's -Wall leaves alone in C++ as well: the build decides that.
    extra = ["--extra-arg=-Wno-unknown-warning-option", "--extra-arg=-Wno-unused-const-variable"]
    deps = header_deps(build)
    passed_dir = cache_dir()
    os.makedirs(passed_dir, exist_ok=True)
    forget_old(passed_dir)
    tidy_db = os.path.join(build, "tidy")
    os.makedirs(tidy_db, exist_ok=True)
    compiler_versions = {}

    # Each item: (what to call it, command, directory, key); clang-tidy's commands also go into a
    # database of their own, without the precompiled headers, which are GCC's and mean nothing to clang.
    tidy_entries, items, unused = [], [], []

    def add(name, command, directory, parts, files, files_known):
        # Without a record of its headers a check can never be known unchanged.
        key = digest(parts + [directory, shlex.join(command)], files, build) if files_known else None
        stamp = os.path.join(passed_dir, key) if key else None
        if stamp and not options.all and os.path.exists(stamp):
            os.utime(stamp)
            return
        items.append((name, command, directory, key))

    def tidy_alone(source, args, directory, headers):
        tidy_entries.append({"directory": directory, "file": source, "arguments": without_pch(args)})
        add(os.path.relpath(source, ROOT), [tidy, "-p", tidy_db, "--quiet", *extra, source], directory,
            [tidy_version, config, " ".join(extra), shlex.join(without_pch(args))],
            [source] + (headers or []), headers is not None)

    def tidy_group(group_file, sources, args, directory, headers):
        copy = tidy_copy(group_file, build, tidy_db)
        copy_args = with_file(without_pch(args), directory, group_file, copy)
        tidy_entries.append({"directory": directory, "file": copy, "arguments": copy_args})
        name = f"{os.path.relpath(os.path.dirname(sources[0]), ROOT)} ({os.path.basename(group_file)})"
        add(name, [tidy, "-p", tidy_db, "--quiet", *extra, copy], directory,
            [tidy_version, config, " ".join(extra), shlex.join(copy_args)],
            [copy] + (headers or []), headers is not None)
        unused.extend(u for source in sources for u in unused_usings(source))

    groups, mixed, tidied, alone = [], [], set(), set()
    for e in entries:
        args = e.get("arguments") or shlex.split(e["command"])
        directory = e["directory"]
        source_file = os.path.normpath(os.path.join(directory, e["file"]))
        headers = deps.get(object_of(e))
        sources = grouped_sources(source_file)
        if wanted and not ({source_file} | set(map(os.path.realpath, sources or []))) & wanted:
            continue
        if sources is None:
            if ours(source_file):
                tidy_alone(source_file, args, directory, headers)
                tidied.add(os.path.realpath(source_file))
            continue
        groups.append((source_file, sources, args, directory, headers))
        if all(map(ours, sources)):
            tidy_group(source_file, sources, args, directory, headers)
            tidied.update(map(os.path.realpath, sources))
        else:
            mixed.append(groups[-1])

    # A group of a test target can hold some of the game's sources too; checked as a group, the
    # tests' own sources would be held to the game's checks. Those sources are checked alone,
    # unless a group of their own target checks them already.
    for group_file, sources, args, directory, headers in mixed:
        for source in sources:
            if ours(source) and os.path.realpath(source) not in tidied:
                tidy_alone(source, with_file(args, directory, group_file, source), directory, headers)
                tidied.add(os.path.realpath(source))

    for group_file, sources, args, directory, headers in groups:
        compiler = args[0]
        if compiler not in compiler_versions:
            compiler_versions[compiler] = tool_version(compiler)
        for source in sources:
            real = os.path.realpath(source)
            if top_folder(source) not in ALONE_DIRS or real in alone or (wanted and real not in wanted):
                continue
            alone.add(real)
            # The group's other sources are not this one's to be checked again for.
            others = {os.path.realpath(s) for s in sources} - {real}
            own = [h for h in headers or [] if os.path.realpath(h) not in others]
            # The game's sources without the precompiled headers as well, as the clang tree builds
            # them; every build of the tests and benchmarks has its own (and reading GoogleTest's
            # headers would cost each of them a second).
            command = alone_args(with_file(without_pch(args) if ours(source) else args, directory, group_file, source))
            add(f"{os.path.relpath(source, ROOT)} (alone)", command, directory, [compiler_versions[compiler]],
                [source] + own, headers is not None)

    with open(os.path.join(tidy_db, "compile_commands.json"), "w") as f:
        json.dump(tidy_entries, f, indent=1)
    for line in unused:
        print(f"tidy: {line}", flush=True)
    print(f"tidy: {len(items)} checks to run, {options.jobs} at a time "
          f"({sum(1 for i in items if i[1][0] == tidy)} clang-tidy, {sum(1 for i in items if i[1][0] != tidy)} sources alone)",
          flush=True)

    def check(item):
        name, command, directory, key = item
        with subprocess.Popen(command, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True) as child:
            output = child.stdout.read()
            _, status, usage = os.wait4(child.pid, 0)
            child.returncode = os.waitstatus_to_exitcode(status)
        findings = "\n".join(line for line in output.splitlines()
                             if not line.endswith("warnings generated.") and "Suppressed" not in line
                             and "Use -header-filter" not in line and "Use -system-headers" not in line)
        ok = child.returncode == 0 and "warning:" not in findings and "error:" not in findings
        if ok and key:
            open(os.path.join(passed_dir, key), "w").close()
        return name, ok, findings, command[0] == tidy, usage.ru_utime + usage.ru_stime

    cpu = [0.0, 0.0]  # seconds spent compiling sources alone, and in clang-tidy
    failed = len(unused)
    # clang-tidy's groups first: they take longest, and would otherwise leave one core working alone at the end.
    items.sort(key=lambda i: i[1][0] != tidy)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for name, ok, findings, is_tidy, seconds in pool.map(check, items):
            cpu[is_tidy] += seconds
            if not ok:
                failed += 1
                print(f"tidy: {name}\n{findings.strip()}\n", flush=True)
    print(f"tidy: clang-tidy {cpu[1]:.0f} CPU-s, sources alone {cpu[0]:.0f} CPU-s")
    if failed:
        print(f"tidy: {failed} check(s) failed", file=sys.stderr)
        return 1
    print("tidy: no findings")
    return 0


if __name__ == "__main__":
    sys.exit(main())
