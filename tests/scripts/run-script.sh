#!/usr/bin/env bash
# Plays one scenario script through the runner with fresh saved progress.
# With a third argument the script must fail, and its failure report must contain that text.
set -u
wildride=$1 script=$2 expected_failure=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$wildride" --headless --script "$script" --prefs "$work/progress.db" --seed 7 >"$work/out" 2>"$work/err"
status=$?
if [ -z "$expected_failure" ]; then
  [ $status -eq 0 ] && exit 0
  cat "$work/out" "$work/err"
  exit 1
fi
if [ $status -ne 1 ]; then
  echo "expected the script to fail with status 1, got $status"; cat "$work/out" "$work/err"; exit 1
fi
grep -qF -- "$expected_failure" "$work/err" && exit 0
echo "the failure report lacks: $expected_failure"; cat "$work/err"
exit 1
