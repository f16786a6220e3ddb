#!/usr/bin/env bash
# Regenerates docs/screenshots/ from the release build on a virtual X display: the levels
# (noon, dusk, night), riding, a destination's beacon and the Zoo of every animal.
#   tools/make_screenshots.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/release}/app/wildride
out=$root/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot NAME SECONDS [script lines...]: plays the lines, waits, saves NAME.png.
shot() {
  local name=$1 after=$2; shift 2
  printf '%s\n' "$@" >"$work/$name.wrs"
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" --prefs "$work/$name.db" --no-sound --fps 0 \
    --script "$work/$name.wrs" --screenshot "$out/$name.png" --after "$after" >/dev/null
  "$root/tools/shrink_png.py" "$out/$name.png"
}
level() {
  local name=$1 index=$2; shift 2
  # The control lessons would dim the view the shot is for.
  shot "$name" 3 "prefs set SelectedMode int 0" "prefs set UnlockedLevelsCount int 10" "prefs set IsStartHelpShown int 1" \
    "prefs set SelectedLevel int $index" "scene GamePlay" "frames 1" \
    "click ObjectiveCanvas/ObjectiveScreen/Box/SkipButton" "$@"
}

level GamePlay 0
level LevelNoon 1
level LevelDusk 7
level LevelNight 9
level Destination 3
level Riding 0 "mount animal:Horse1"
shot Zoo 1 "scene Zoo"
shot ZooWalk 4 "scene Zoo"
shot ZooDeath 32 "scene Zoo"
echo "screenshots written to $out"
