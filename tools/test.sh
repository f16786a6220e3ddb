#!/usr/bin/env bash
# Installs the dependencies, then builds and runs the whole test suite twice: a release build
# with warnings as errors, whose sources are also checked for the house style (clang-format)
# and for the faults clang-tidy finds, and an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
jobs=${WILDRIDE_TEST_JOBS:-$(nproc)}

# stage NAME COMMAND...: runs one step and says how long it took, in wall time and in the CPU
# time of everything it started, so a slow run shows which step to look at.
stage_times=()
stage() {
  local name=$1; shift
  local start=$SECONDS cpu_before cpu_after
  cpu_before=$(child_cpu)
  "$@"
  cpu_after=$(child_cpu)
  stage_times+=("$(printf '%-16s %5d s wall %6d s CPU' "$name" $((SECONDS - start)) $((cpu_after - cpu_before)))")
  echo "test.sh: ${stage_times[-1]}"
}
# cmake_build DIR [--target T] CMAKE_OPTION...: configures DIR and builds it (or target T).
cmake_build() {
  local dir=$1 target=(); shift
  if [ "${1:-}" = "--target" ]; then target=(--target "$2"); shift 2; fi
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@"
  cmake --build "$dir" "${target[@]}" -j "$jobs"
}
sanitized() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$@"
}
# User + system seconds of the finished children of this shell (utime/stime of its waited-for
# children, fields 16 and 17 of /proc/PID/stat, in clock ticks).
child_cpu() {
  awk -v hz="$(getconf CLK_TCK)" '{ printf "%d", ($16 + $17) / hz }' "/proc/$$/stat"
}
# ccache, where installed, makes the builds of a second run cheap, in this checkout or in any
# other on the machine (a fresh clone included): paths inside the checkout are hashed relative
# to it, and the build folder's own path is left out of what is compiled with debug information.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
fi

# The house style (.clang-format): a difference fails the run; tools/format.sh fixes it.
stage format tools/format.sh --check

stage release-build cmake_build build/release -DCMAKE_BUILD_TYPE=Release -DWILDRIDE_WERROR=ON
stage release-tests ctest --test-dir build/release --output-on-failure -j "$jobs"
# clang-tidy, and each grouped source compiled alone; only what changed since it last passed.
stage tidy tools/tidy.py build/release -j "$jobs"

stage sanitize-build cmake_build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DWILDRIDE_WERROR=ON -DWILDRIDE_SANITIZE=ON \
  -DWILDRIDE_BUILD_BENCH=OFF
stage sanitize-tests sanitized ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

# The fuzz targets, in a clang tree of their own that builds only them, each replaying its
# corpus (the real content files and every crash found) once: seconds, not a fuzzing run.
stage fuzz-build cmake_build build/fuzz --target fuzz_targets -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWILDRIDE_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
stage fuzz-tests sanitized ctest --test-dir build/fuzz --output-on-failure -j "$jobs"

printf 'test.sh: %s\n' "${stage_times[@]}"
