#!/usr/bin/env bash
# Starts the game in a window on a virtual X display and checks its screenshots: the
# default start, the renderer's showcase with OpenGL 3.3 core and with OpenGL ES 3.0, and
# a scenario script played in the window (passing, then failing).
#   smoke.sh WILDRIDE PNG_CHECK
set -u
wildride=$1 check=$2
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed (Debian package xvfb); skipping"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# LeakSanitizer stops the world with ptrace at exit and can crash on Mesa's llvmpipe worker
# threads; the rest of the suite keeps leak checks, the window runs check everything else.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failed=0

# One run of the game on its own display; the remaining arguments go to the game.
play() {
  local name=$1; shift
  xvfb-run -a -s "-screen 0 1280x720x24" "$wildride" --prefs "$work/$name.db" --no-sound --fps 0 "$@" \
    >"$work/$name.out" 2>"$work/$name.err"
}

expect_status() {
  local name=$1 want=$2 got=$3
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $name: exit status $got, expected $want"; cat "$work/$name.out" "$work/$name.err"
    failed=1
    return 1
  fi
}

checked() {
  local name=$1; shift
  if ! "$check" "$work/$name.png" "$@"; then echo "FAIL $name: the screenshot is not as expected"; failed=1; fi
}

play start --screenshot "$work/start.png" --after 1
expect_status start 0 $? && checked start --size 1280x720 --min-colours 1

# Sky above, ground below, the red box, the green jump button, and text and shading enough
# to make a real picture.
showcase=(--size 1280x720 --min-colours 300
          --dominant 0.9 0.1 blue --dominant 0.5 0.92 green --dominant 0.3 0.55 red --dominant 0.95 0.92 green)
play showcase --scene RenderShowcase --screenshot "$work/showcase.png" --after 1
expect_status showcase 0 $? && checked showcase "${showcase[@]}"
play gles --gles --scene RenderShowcase --screenshot "$work/gles.png" --after 1
expect_status gles 0 $? && checked gles "${showcase[@]}"

printf 'expect scene RenderShowcase\nwait 0.5\necho "watched to the end"\n' >"$work/pass.wrs"
play script --scene RenderShowcase --script "$work/pass.wrs" --screenshot "$work/script.png" --after 1
if expect_status script 0 $?; then
  grep -q "watched to the end" "$work/script.out" || { echo "FAIL script: no narration"; failed=1; }
  checked script --size 1280x720 --min-colours 300
fi
printf 'wait 0.2\nexpect scene Nowhere\n' >"$work/fail.wrs"
play failing --scene RenderShowcase --script "$work/fail.wrs"
if expect_status failing 1 $?; then
  grep -q "fail.wrs:2" "$work/failing.err" || { echo "FAIL failing: the report lacks the line"; cat "$work/failing.err"; failed=1; }
fi

[ $failed -eq 0 ] && echo "window smoke test passed"
exit $failed
