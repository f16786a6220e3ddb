#!/usr/bin/env bash
# Frames a second of the window front end, on two cores under Xvfb with Mesa llvmpipe:
# runs a scene for a short and a long count of frames and divides the extra frames by the
# extra seconds, so start-up and loading do not count.
#   tools/measure_fps.sh SCENE|LEVEL_INDEX [frames] [build folder]
# CORES picks the two cores (default 0,1, the timing runs' own); SCALE the 3D scene's share
# of the window's sides (default 1: every pixel, whatever the renderer would pick itself).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=$1 frames=${2:-600}
game=${3:-$root/build/release}/app/wildride
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script() {
  if [[ $what =~ ^[0-9]+$ ]]; then
    printf 'prefs set SelectedMode int 0\nprefs set UnlockedLevelsCount int 10\nprefs set SelectedLevel int %s\nscene GamePlay\nframes 1\nclick ObjectiveCanvas/ObjectiveScreen/Box/SkipButton\n' "$what"
  else
    printf 'scene %s\n' "$what"
  fi
  printf 'frames %s\n' "$1"
}
# Prints the run's wall seconds and the processor seconds of all its threads: on a shared
# machine the first swings with the others' load, the second much less.
run() {
  script "$1" >"$work/run.wrs"
  local start end
  start=$(date +%s.%N)
  LIBGL_ALWAYS_SOFTWARE=1 /usr/bin/time -f "%U %S" -o "$work/cpu" taskset -c "${CORES:-0,1}" \
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --prefs "$work/p.db" \
    --no-sound --fps 0 --width 1280 --height 720 --render-scale "${SCALE:-1}" --script "$work/run.wrs" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  read -r user system <"$work/cpu"
  echo "$(echo "$end - $start" | bc -l) $(echo "$user + $system" | bc -l)"
}
read -r shortWall shortCpu <<<"$(run 60)"
read -r longWall longCpu <<<"$(run $((60 + frames)))"
fps=$(echo "$frames / ($longWall - $shortWall)" | bc -l | xargs printf '%.1f')
cpu=$(echo "1000 * ($longCpu - $shortCpu) / $frames" | bc -l | xargs printf '%.1f')
echo "$what: $fps frames a second over $frames frames at 1280x720 on 2 cores; $cpu ms of processor time a frame"
