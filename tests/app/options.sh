#!/usr/bin/env bash
# Bad options and unfit paths: each case must exit with status 2, say why on stderr, and
# leave what sits at the path exactly as it was. Usage: options.sh WILDRIDE
set -u
wildride=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
echo "echo ok" > "$work/ok.wrs"
mkdir "$work/folder"; echo keep > "$work/folder/inside"
mkfifo "$work/pipe"
ln -s "$work/nowhere/x.db" "$work/dangling"
echo "a file" > "$work/afile"
run() { timeout 20 "$wildride" --headless --script "$work/ok.wrs" "$@" >"$work/out" 2>"$work/err"; }

# expect_refused TEXT ARGS...: status 2 and TEXT on stderr.
expect_refused() {
  local text=$1; shift
  run "$@"; local status=$?
  if [ $status -ne 2 ] || ! grep -qF -- "$text" "$work/err"; then
    echo "FAIL: $* -> status $status, wanted 2 and \"$text\"; stderr:"; head -c 600 "$work/err"; echo
    failures=$((failures + 1))
  fi
}
expect_passes() {
  run "$@"; local status=$?
  if [ $status -ne 0 ]; then
    echo "FAIL: $* -> status $status, wanted 0"; head -c 600 "$work/err"; echo; failures=$((failures + 1))
  fi
}

expect_refused "is a folder" --prefs "$work/folder"
expect_refused "is a pipe" --prefs "$work/pipe"
expect_refused "a link to nothing" --prefs "$work/dangling"
expect_refused "--prefs is empty" --prefs ""
expect_refused "not a folder" --prefs "$work/afile/progress.db"
expect_refused "not a folder" --prefs "$work/p.db" --data-dir "$work/afile"
expect_refused "--data-dir is empty" --prefs "$work/p.db" --data-dir ""
if [ "$(id -u)" -eq 0 ]; then expect_refused "is a device" --prefs /dev/null; fi
for value in nan -nan inf 0 2; do expect_refused "--dt" --prefs "$work/p.db" --dt "$value"; done
expect_refused "--after" --prefs "$work/p.db" --screenshot "$work/s.png" --after nan
expect_refused "--fps" --prefs "$work/p.db" --fps nan
for value in -1 18446744073709551616 010 +5 0x10 " 7" ""; do expect_refused "--seed" --prefs "$work/p.db" --seed "$value"; done
expect_refused "--nonsense" --prefs "$work/p.db" --nonsense
expect_refused "not a script file" --prefs "$work/p.db" --script /dev/zero
expect_refused "not a script file" --prefs "$work/p.db" --script "$work/pipe"
expect_passes --prefs "$work/p.db" --seed 18446744073709551615
expect_passes --prefs "$work/p.db" --seed 0

[ -d "$work/folder" ] && [ "$(cat "$work/folder/inside")" = keep ] || { echo "FAIL: the folder changed"; failures=$((failures + 1)); }
[ -p "$work/pipe" ] || { echo "FAIL: the pipe changed"; failures=$((failures + 1)); }
[ -L "$work/dangling" ] && [ ! -e "$work/nowhere" ] || { echo "FAIL: the dangling link changed"; failures=$((failures + 1)); }
[ -c /dev/null ] || { echo "FAIL: /dev/null is no longer a device"; failures=$((failures + 1)); }
[ "$(cat "$work/afile")" = "a file" ] || { echo "FAIL: the file changed"; failures=$((failures + 1)); }
if ls "$work" | grep -q corrupt; then echo "FAIL: something was moved aside"; ls "$work"; failures=$((failures + 1)); fi
[ $failures -eq 0 ]
