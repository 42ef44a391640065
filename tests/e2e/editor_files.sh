#!/usr/bin/env bash
# An artist's first session with the animation editor, in a copy of its data folder: add the
# beetle's texture, cut a graphic from it and crop it with "move top left", save under a typed
# name. The game's reader then finds what was made; loading a name that is not there says so and
# keeps the work, which the next save writes again, byte for byte.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/editor_lib.bash"

start_editor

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
drag 400 300 440 320

# File mode: save under a typed name.
click 330 15
wait_lines "$out" '^edit state 6$' 1
type_into 60 "$(ui_y 832)" "cut.xml"
click 60 "$(ui_y 704)"
wait_lines "$out" '^ui event 10$' 1
wait_file cut.xml || fail "no cut.xml"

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
wait_file again.xml || fail "no again.xml"
cmp -s cut.xml again.xml || fail "the save after the failed load differs: $(diff cut.xml again.xml)"

xdotool key --window "$win" Escape
wait_exit $pid || fail "Esc did not end the editor"
[ "$EXIT_STATUS" -eq 0 ] || fail "Esc: status $EXIT_STATUS: $(cat "$err")"
grep -q "memory leak" "$err" && fail "leaks: $(cat "$err")"
grep ERROR "$out" | grep -qv "missing.xml" && fail "errors: $(grep ERROR "$out")"
# Autosaves come every 3001 update steps, at most 60 a second: none in a session under 50 s. On a
# busy machine the session may run longer, and an autosave is then as it should be.
session=$((SECONDS - PROGRAM_STARTED))
[ -e autosave.xml ] && [ "$session" -lt 50 ] && fail "an autosave in a session of $session s"
echo "editor files: ok"
