#!/usr/bin/env bash
# The game opens one 800x600 window titled "Project"; F10 or closing the window ends it with
# status 0; without a display it fails the designed way. Every file the title scene names is
# there: no "ERROR" line.
source "$(dirname "$0")/lib.bash"
game="$BUILD/hollowmere/hollowmere"
data="$BUILD/data/hollowmere"
mkdir -p "$data"
cd "$data" || fail "no data folder"
export XDG_DATA_HOME=$(mktemp -d)

err=$(mktemp)
out=$(mktemp)
DISPLAY= "$game" 2>"$err"
rc=$?
[ $rc -eq 1 ] || fail "without a display: status $rc"
grep -qx "Failed to initialize GLFW" "$err" || fail "without a display: $(cat "$err")"

start_program "$out" "$err" "$game"
pid=$PROGRAM_PID
wait_window Project "no window titled Project"
win=$WINDOW
geometry=$(xdotool getwindowgeometry "$win" | grep Geometry)
[[ "$geometry" == *"800x600"* ]] || fail "window is $geometry"
[ "$(xdotool search --all --pid $pid --name '^Project$' | wc -l)" -eq 1 ] || fail "more than one window"
sleep 0.5
xdotool key --window "$win" F10
wait_exit $pid || fail "F10 did not end the game"
[ "$EXIT_STATUS" -eq 0 ] || fail "F10: status $EXIT_STATUS"
grep -q "memory leak" "$err" && fail "leaks: $(cat "$err")"
grep -q "ERROR" "$out" "$err" && fail "errors: $(cat "$out" "$err")"

start_program "$out" "$err" "$game"
pid=$PROGRAM_PID
wait_window Project "no window the second time"
win=$WINDOW
sleep 0.5
"$BUILD/tests/x11_close_window" "$win"
wait_exit $pid || fail "closing the window did not end the game"
[ "$EXIT_STATUS" -eq 0 ] || fail "close: status $EXIT_STATUS"
grep -q "ERROR" "$out" "$err" && fail "errors: $(cat "$out" "$err")"
echo "game window: ok"
