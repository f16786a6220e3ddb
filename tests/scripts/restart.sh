#!/usr/bin/env bash
# Plays scenario scripts one after another on one saved-progress file, each by a new start
# of the program: what a run stored must be there for the next one.
set -u
wildride=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in "$@"; do
  if ! "$wildride" --headless --script "$script" --prefs "$work/progress.db" --seed 7 >"$work/out" 2>"$work/err"; then
    echo "failed in $(basename "$script"):"
    cat "$work/out" "$work/err"
    exit 1
  fi
done
