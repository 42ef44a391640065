#!/usr/bin/env bash
# The UI demo end to end: a real pointer presses its buttons and toggles, drags and snaps its
# timeline, typed keys edit its edit box, and the ids it handles come out in order.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/trace_lib.bash"
demo="$BUILD/tests/ui_demo/ui_demo"
cd "$BUILD/data/hollowmere" || fail "no data folder"

out=$(mktemp)
err=$(mktemp)
start_program "$out" "$err" "$demo"
pid=$PROGRAM_PID
wait_window Project "no window titled Project"
win=$WINDOW

# Each step waits until the demo has seen it (trace_lib.bash), so slow frames never merge a press
# and its release into one frame (which is no event at all, as designed).
# Window pixels of the 800 x 600 window, from the screen's layout and anchors.
click 84 66   # "hello", top left
click 716 112 # toggle "two", top right
click 716 112 # pressed again: stays on, pushes nothing
click 716 159 # toggle "three"
click 84 112  # "clear" empties the edit box
click 400 241 # the edit box takes the focus
type_key a
type_key b
type_key BackSpace
# Drag the value marker from value 0 to the right, then press on the middle mark.
xdotool mousemove --window "$win" 119 558
press
xdotool mousemove --window "$win" 160 558
wait_lines "$out" '^pointer 1$' 1
release
click 400 558
# Ids are handled in the update after the release; quit only once the last one is out.
wait_lines "$out" '^ui event 20$' 1
xdotool key --window "$win" F10
wait_exit $pid || fail "F10 did not end the demo"
[ "$EXIT_STATUS" -eq 0 ] || fail "status $EXIT_STATUS: $(cat "$err")"
grep -q "memory leak" "$err" && fail "leaks: $(cat "$err")"

events=$(grep '^ui event' "$out" | awk '{print $3}' | uniq | tr '\n' ' ')
[ "$events" = "1 12 13 2 20 " ] || fail "events: $events"
grep -qx "edit box: a" "$out" || fail "edit box: $(grep 'edit box' "$out")"
echo "ui demo: ok"
