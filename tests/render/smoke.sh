#!/usr/bin/env bash
# Starts the game in a window on a virtual X display and checks its screenshots: the
# default start, the renderer's showcase with OpenGL 3.3 core and with OpenGL ES 3.0, and
# a scenario script played in the window (passing, then failing).
#   smoke.sh WILDRIDE PNG_CHECK
# Exit status: 0 passed, 1 a run of the game was wrong, 77 no virtual display (skipped).
set -u
wildride=$1 check=$2
for tool in Xvfb xdpyinfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (Debian packages xvfb, x11-utils); skipping"
    exit 77
  fi
done
work=$(mktemp -d)
xvfb_pid="" watchdog_pid=""
cleanup() {
  [ -n "$watchdog_pid" ] && kill "$watchdog_pid" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
# LeakSanitizer stops the world with ptrace at exit and can crash on Mesa's llvmpipe worker
# threads; the rest of the suite keeps leak checks, the window runs check everything else.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Each run of the game is bounded, so a hang is reported as one rather than as the
# test's timeout; generous, since parallel sanitizer builds on two cores are slow.
run_limit=${WILDRIDE_SMOKE_RUN_LIMIT:-90}

# One display for all the runs. Xvfb picks a free display number itself (taking its lock
# file atomically, so parallel tests never race for one) and writes it to fd 3 once it
# accepts connections.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>"$work/xvfb.err" &
xvfb_pid=$!
# Should this script be killed outright (a ctest timeout), the display goes with it.
( while kill -0 $$ 2>/dev/null; do sleep 1; done; kill "$xvfb_pid" 2>/dev/null ) >/dev/null 2>&1 &
watchdog_pid=$!

no_display() {
  echo "the virtual display could not be started: $1; skipping"
  cat "$work/xvfb.err"
  exit 77
}
display=""
for _ in $(seq 300); do
  if grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; then display=$(head -n 1 "$work/display"); break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || no_display "Xvfb exited"
  sleep 0.1
done
[ -n "$display" ] || no_display "Xvfb named no display within 30 s"
export DISPLAY=":$display"
# Ready by Xvfb's word; a client connecting is the proof.
ready=0
for _ in $(seq 100); do
  if xdpyinfo >/dev/null 2>&1; then ready=1; break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || no_display "Xvfb on $DISPLAY exited"
  sleep 0.1
done
[ $ready -eq 1 ] || no_display "nothing answers on $DISPLAY"
failed=0

# One run of the game on the shared display; the remaining arguments go to the game.
# $status is the game's own exit status.
play() {
  local name=$1; shift
  timeout -k 5 "$run_limit" "$wildride" --prefs "$work/$name.db" --no-sound --fps 0 "$@" \
    >"$work/$name.out" 2>"$work/$name.err"
  status=$?
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "FAIL $name: the virtual display $DISPLAY stopped during the run (game exit status $status)"
    cat "$work/xvfb.err" "$work/$name.out" "$work/$name.err"
    exit 1
  fi
}

expect_status() {
  local name=$1 want=$2
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "FAIL $name: the game did not finish within $run_limit s"; cat "$work/$name.out" "$work/$name.err"
    failed=1
    return 1
  fi
  if [ "$status" -ne "$want" ]; then
    echo "FAIL $name: the game's exit status $status, expected $want"; cat "$work/$name.out" "$work/$name.err"
    failed=1
    return 1
  fi
}

checked() {
  local name=$1; shift
  if ! "$check" "$work/$name.png" "$@"; then echo "FAIL $name: the screenshot is not as expected"; failed=1; fi
}

play start --screenshot "$work/start.png" --after 1
expect_status start 0 && checked start --size 1280x720 --min-colours 1

# Sky above, ground below, the red box, the green jump button, and text and shading enough
# to make a real picture.
showcase=(--size 1280x720 --min-colours 300
          --dominant 0.9 0.1 blue --dominant 0.5 0.92 green --dominant 0.3 0.55 red --dominant 0.95 0.92 green)
play showcase --scene RenderShowcase --screenshot "$work/showcase.png" --after 1
expect_status showcase 0 && checked showcase "${showcase[@]}"
play gles --gles --scene RenderShowcase --screenshot "$work/gles.png" --after 1
expect_status gles 0 && checked gles "${showcase[@]}"

# A level at noon is bright with shade in it; the night level dark, yet with things to see.
level() {
  printf 'prefs set SelectedMode int 0\nprefs set UnlockedLevelsCount int 10\nprefs set IsStartHelpShown int 1\nprefs set SelectedLevel int %s\nscene GamePlay\nframes 1\nclick ObjectiveCanvas/ObjectiveScreen/Box/SkipButton\n' "$1"
}
level 1 >"$work/noon.wrs"
play noon --script "$work/noon.wrs" --screenshot "$work/noon.png" --after 2
expect_status noon 0 && checked noon --size 1280x720 --luma 110 255 --min-deviation 25
level 9 >"$work/night.wrs"
play night --script "$work/night.wrs" --screenshot "$work/night.png" --after 2
expect_status night 0 && checked night --size 1280x720 --luma 0 70 --min-deviation 12

printf 'expect scene RenderShowcase\nwait 0.5\necho "watched to the end"\n' >"$work/pass.wrs"
play script --scene RenderShowcase --script "$work/pass.wrs" --screenshot "$work/script.png" --after 1
if expect_status script 0; then
  grep -q "watched to the end" "$work/script.out" || { echo "FAIL script: no narration"; failed=1; }
  checked script --size 1280x720 --min-colours 300
fi
printf 'wait 0.2\nexpect scene Nowhere\n' >"$work/fail.wrs"
play failing --scene RenderShowcase --script "$work/fail.wrs"
if expect_status failing 1; then
  grep -q "fail.wrs:2" "$work/failing.err" || { echo "FAIL failing: the report lacks the line"; cat "$work/failing.err"; failed=1; }
fi

[ $failed -eq 0 ] && echo "window smoke test passed on $DISPLAY"
exit $failed
