#!/usr/bin/env bash
# Installs the dependencies, then builds and runs the whole test suite twice: a release build
# with warnings as errors, whose sources are also checked for the house style (clang-format)
# and for the faults clang-tidy finds, and an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
jobs=$(nproc)
# ccache, where installed, makes the builds of a second run cheap.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# The house style (.clang-format): a difference fails the run; tools/format.sh fixes it.
tools/format.sh --check

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWILDRIDE_WERROR=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${launcher[@]}"
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"
# Only the files whose sources, headers or flags changed since they last passed.
tools/tidy.py build/release -j "$jobs"

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWILDRIDE_WERROR=ON -DWILDRIDE_SANITIZE=ON \
  -DWILDRIDE_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

# The fuzz targets, in a clang tree of their own that builds only them, each replaying its
# corpus (the real content files and every crash found) once: seconds, not a fuzzing run.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWILDRIDE_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
cmake --build build/fuzz --target fuzz_targets -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/fuzz --output-on-failure -j "$jobs"
