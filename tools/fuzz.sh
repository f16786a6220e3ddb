#!/usr/bin/env bash
# Runs one fuzz target for a set number of executions, from its seeds (the real content
# files and every crash found, see fuzz/CMakeLists.txt) and the corpus it grew before.
# A crash lands in fuzz/corpus/TARGET/, where the regression test replays it from then on.
#   tools/fuzz.sh TARGET [RUNS [SECONDS]]   e.g. tools/fuzz.sh script_tokenizer 10000000
# SECONDS, when given, ends the run earlier if the executions take longer than that.
# Targets: script_tokenizer script_runner level_gameplay level_levels level_roaming animator
#          language_table prefs_open
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh TARGET [RUNS]}
runs=${2:-1000000}
seconds=${3:-0}

if [ ! -f build/fuzz/CMakeCache.txt ]; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWILDRIDE_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
fi
cmake --build build/fuzz --target "fuzz_$target" >/dev/null

work=build/fuzz/corpus/$target
mkdir -p "$work" "fuzz/corpus/$target"
while IFS= read -r seed; do
  [ -n "$seed" ] && cp -f "$seed" "$work/seed-$(basename "$seed")"
done < "build/fuzz/fuzz/fuzz_$target.seeds"

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "build/fuzz/fuzz/fuzz_$target" -runs="$runs" -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="fuzz/corpus/$target/" "$work"
