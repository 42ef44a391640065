#!/usr/bin/env bash
# The animation editor opens one 640x480 window titled "Project" and reports the textures it
# loads; its top bar switches the edit modes and zooms; F10 does nothing, Esc or closing the
# window ends it with status 0 and no leaks; without a display, or without its data, it
# behaves as designed.
source "$(dirname "$0")/lib.bash"
editor="$BUILD/posecraft/posecraft"
data="$BUILD/data/posecraft"
cd "$data" || fail "no data folder"

out=$(mktemp)
err=$(mktemp)
DISPLAY= "$editor" >"$out" 2>"$err"
rc=$?
[ $rc -eq 1 ] || fail "without a display: status $rc"
grep -qx "Failed to initialize GLFW" "$err" || fail "without a display: $(cat "$err")"

POSECRAFT_TRACE=1 start_program "$out" "$err" "$editor"
pid=$PROGRAM_PID
wait_window Project "no window titled Project"
win=$WINDOW
geometry=$(xdotool getwindowgeometry "$win" | grep Geometry)
[[ "$geometry" == *"640x480"* ]] || fail "window is $geometry"
[ "$(xdotool search --all --pid $pid --name '^Project$' | wc -l)" -eq 1 ] || fail "more than one window"
wait_lines "$out" '^successfully loaded texture : font.bmp$' 1
wait_lines "$out" '^successfully loaded texture : ui_button.bmp$' 1

# The game's quit key is not the editor's.
xdotool key --window "$win" F10
sleep 0.5
kill -0 $pid 2>/dev/null || fail "F10 ended the editor"

# Each press and release waits until the editor has seen it, so no two merge into one frame.
presses=0 releases=0
click() {
    xdotool mousemove --window "$win" "$1" "$2"
    xdotool mousedown 1
    presses=$((presses + 1))
    wait_lines "$out" '^pointer 0$' $presses
    xdotool mouseup 1
    releases=$((releases + 1))
    wait_lines "$out" '^pointer 2$' $releases
}

# The bar's button centres in window pixels: anchored left, 60 pixels apart, 15 from the top.
for x in 90 150 210 270 330 30 390 450; do
    click $x 15
done
wait_lines "$out" '^ui event 1008$' 1
xdotool key --window "$win" Escape
wait_exit $pid || fail "Esc did not end the editor"
[ "$EXIT_STATUS" -eq 0 ] || fail "Esc: status $EXIT_STATUS: $(cat "$err")"
grep -q "memory leak" "$err" && fail "leaks: $(cat "$err")"

steps=$(grep -E '^(ui event|edit state)' "$out" | tr '\n' ',')
expected="edit state 1,ui event 1002,edit state 2,ui event 1003,edit state 3,ui event 1004,edit state 4,"
expected+="ui event 1005,edit state 5,ui event 1006,edit state 6,ui event 1001,edit state 1,"
expected+="ui event 1007,ui event 1008,"
[ "$steps" = "$expected" ] || fail "steps: $steps"

start_program "$out" "$err" "$editor"
pid=$PROGRAM_PID
wait_window Project "no window the second time"
win=$WINDOW
wait_lines "$out" '^successfully loaded texture : ui_button.bmp$' 1
"$BUILD/tests/x11_close_window" "$win"
wait_exit $pid || fail "closing the window did not end the editor"
[ "$EXIT_STATUS" -eq 0 ] || fail "close: status $EXIT_STATUS"
grep -q "memory leak" "$err" && fail "leaks after closing: $(cat "$err")"

# A folder without the font and the button texture: the read errors, and still a working editor.
empty=$(mktemp -d)
cd "$empty" || fail "no empty folder"
start_program "$out" "$err" "$editor"
pid=$PROGRAM_PID
wait_window Project "no window without data"
win=$WINDOW
wait_lines "$out" '^ERROR : file read error : font.bmp$' 1
wait_lines "$out" '^ERROR : file read error : ui_button.bmp$' 1
sleep 0.5
xdotool key --window "$win" Escape
wait_exit $pid || fail "Esc did not end the editor without data"
[ "$EXIT_STATUS" -eq 0 ] || fail "without data: status $EXIT_STATUS: $(cat "$err")"
grep -q "memory leak" "$err" && fail "leaks without data: $(cat "$err")"
grep -q "successfully loaded" "$out" && fail "without data: $(cat "$out")"
cd / && rm -rf "$empty"
echo "editor window: ok"
