#!/usr/bin/env bash
# An artist's first session with the animation editor, in a copy of its data folder: add the
# beetle's texture, cut a graphic from it and crop it with "move top left", save under a typed
# name. The game's reader then finds what was made; loading a name that is not there says so and
# keeps the work, which the next save writes again, byte for byte.
source "$(dirname "$0")/lib.bash"
editor="$BUILD/posecraft/posecraft"
check="$BUILD/tests/anim_check/anim_check"
work=$(mktemp -d)
at_exit 'rm -rf "$work"'
cp -r "$BUILD/data/posecraft/." "$work" || fail "no data folder"
cd "$work" || fail "no work folder"

out=$(mktemp -p "$work" trace.XXXX)
err=$(mktemp -p "$work" errors.XXXX)
POSECRAFT_TRACE=1 start_program "$editor" >"$out" 2>"$err"
pid=$PROGRAM_PID
win=$(wait_window $pid Project) || fail "no window titled Project"
wait_lines "$out" '^successfully loaded texture : ui_button.bmp$' 1

# Each press and release waits until the editor has seen it, so no two merge into one frame.
presses=0 releases=0 drags=0 keys=0
click() {
    xdotool mousemove --window "$win" "$1" "$2"
    xdotool mousedown 1
    presses=$((presses + 1))
    wait_lines "$out" '^pointer 0$' $presses
    xdotool mouseup 1
    releases=$((releases + 1))
    wait_lines "$out" '^pointer 2$' $releases
}

# Clicks into a name box, empties it (it never holds more than 12 characters here) and types.
type_into() {
    click "$1" "$2"
    for _ in $(seq 1 12); do
        xdotool key BackSpace
    done
    xdotool type --delay 20 "$3"
    keys=$((keys + 12 + ${#3}))
    wait_lines "$out" '^key ' $keys
}

# Window pixels at 640x480: the left column's x -768 is 60 pixels from the left edge; a UI y of
# Y lies (1024 - Y) * 480 / 2048 pixels from the top.
ui_y() { echo $(((1024 - $1) * 480 / 2048)); }

# Materials mode: the creator's name box, then "add".
type_into 60 "$(ui_y 448)" "beetle.bmp"
click 60 "$(ui_y 320)"
wait_lines "$out" '^ui event 1$' 1
wait_lines "$out" '^successfully loaded texture : beetle.bmp$' 1

# Graphics mode: a graphic named "shell" of the whole texture, then "move top left" and a drag
# of (40, 20) pixels over the middle of the window. Six decimals keep 20 / 256 × 0.5 as 0.039062.
click 90 15
wait_lines "$out" '^edit state 2$' 1
type_into 60 "$(ui_y 64)" "shell"
click 60 "$(ui_y -64)"
wait_lines "$out" '^ui event 1$' 2
click 60 "$(ui_y -448)"
wait_lines "$out" '^ui event 12$' 1
xdotool mousemove --window "$win" 400 300
xdotool mousedown 1
presses=$((presses + 1))
wait_lines "$out" '^pointer 0$' $presses
xdotool mousemove --window "$win" 440 320
wait_lines "$out" '^pointer 1$' 1
xdotool mouseup 1
releases=$((releases + 1))
wait_lines "$out" '^pointer 2$' $releases

# File mode: save under a typed name.
click 330 15
wait_lines "$out" '^edit state 6$' 1
type_into 60 "$(ui_y 832)" "cut.xml"
click 60 "$(ui_y 704)"
wait_lines "$out" '^ui event 10$' 1
for _ in $(seq 1 100); do [ -f cut.xml ] && break; sleep 0.1; done

summary=$("$check" cut.xml) || fail "the reader did not take cut.xml: $summary"
expected='materials 1
  material 0 "beetle.bmp" 256x256
graphics 1
  graphic 0 "shell" material_index 0 -> 0
    corners (-432 -512) (512 -512) (512 472) (-432 472)
    uvs (0.078125 1) (1 1) (1 0.039062) (0.078125 0.039062)
nodes 0 root none
poses 0
graphs 0'
[ "$summary" = "$expected" ] || fail "cut.xml reads as: $summary"

# A name that is not there: one line, and the work stays.
type_into 60 "$(ui_y 832)" "missing.xml"
click 60 "$(ui_y 576)"
wait_lines "$out" '^ui event 11$' 1
wait_lines "$out" '^ERROR : file read error : missing.xml$' 1
type_into 60 "$(ui_y 832)" "again.xml"
click 60 "$(ui_y 704)"
wait_lines "$out" '^ui event 10$' 2
for _ in $(seq 1 100); do [ -f again.xml ] && break; sleep 0.1; done
cmp -s cut.xml again.xml || fail "the save after the failed load differs: $(diff cut.xml again.xml)"

xdotool key --window "$win" Escape
wait_exit $pid || fail "Esc did not end the editor"
[ "$EXIT_STATUS" -eq 0 ] || fail "Esc: status $EXIT_STATUS: $(cat "$err")"
grep -q "memory leak" "$err" && fail "leaks: $(cat "$err")"
grep ERROR "$out" | grep -qv "missing.xml" && fail "errors: $(grep ERROR "$out")"
[ -e autosave.xml ] && fail "an autosave in a short session"
echo "editor files: ok"
