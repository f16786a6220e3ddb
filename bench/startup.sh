#!/usr/bin/env bash
# Start-up to the first gameplay frame, whole process, timed from outside with farm-bench:
#   bench/startup.sh [build/release/app/wildride] [runs]
# Headless always; with a window too when DISPLAY is set (Xvfb will do). The data folder is
# kept between runs, as a player's is, so every counted run starts warm.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../build/release/app/wildride}
runs=${2:-15}
dir=$(mktemp -d /tmp/wildride-startup.XXXXXX)
trap 'rm -rf "$dir"' EXIT
common=(--script "$here/start_to_gameplay.wrs" --prefs "$dir/progress.db" --data-dir "$dir/data")
echo "headless:"
farm-bench -n "$runs" -- "$game" --headless "${common[@]}" | grep -E 'exit|wall|cpu'
if [ -n "${DISPLAY:-}" ]; then
  echo "window:"
  farm-bench -n "$runs" -- "$game" "${common[@]}" | grep -E 'exit|wall|cpu'
fi
