#!/usr/bin/env bash
# An artist makes an animation from an empty document, in a copy of the editor's data folder:
# the beetle's texture, the graphics "shell" and "head", the nodes "body" and its child "head"
# moved into place, the pose "default", and the animation "walk" keying the head at a time
# picked on the timeline by a drag and by a step of the graphics list; saved under a typed
# name. The game's reader then finds all of it, and plays the head to where it was dragged. A
# second session loads the file and saves it again, byte for byte.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/editor_lib.bash"

quit_editor() {
    xdotool key --window "$win" Escape
    wait_exit $pid || fail "Esc did not end the editor"
    [ "$EXIT_STATUS" -eq 0 ] || fail "Esc: status $EXIT_STATUS: $(cat "$err")"
    grep -q "memory leak" "$err" && fail "leaks: $(cat "$err")"
    grep -q "ERROR" "$out" && fail "errors: $(grep ERROR "$out")"
    return 0
}

# The edit view's origin is the window's centre, 2048 units over 480 pixels.
bar_y=15
name_box_y=$(ui_y 64)
add_y=$(ui_y -64)

start_editor

# Materials mode (its name box stands higher than the other modes'): the beetle's texture.
type_into 60 "$(ui_y 448)" "beetle.bmp"
click_for 60 "$(ui_y 320)" 1 1
wait_lines "$out" '^successfully loaded texture : beetle.bmp$' 1

# Graphics mode: "shell" and "head", cut from it.
click 90 $bar_y
wait_lines "$out" '^edit state 2$' 1
type_into 60 "$name_box_y" "shell"
click_for 60 "$add_y" 1 2
type_into 60 "$name_box_y" "head"
click_for 60 "$add_y" 1 3

# Nodes mode: "body" carrying the shell, then the graphics selector's ">" to the head graphic
# and "head" under the body; "move" and a drag of (200, -100) pixels puts the head 200 units
# right of and 100 above the body.
click 150 $bar_y
wait_lines "$out" '^edit state 3$' 1
type_into 60 "$name_box_y" "body"
click_for 60 "$add_y" 1 4
click_for 90 "$(ui_y 704)" 7 1
type_into 60 "$name_box_y" "head"
click_for 60 "$add_y" 1 5
click_for 60 "$(ui_y -576)" 16 1
drag 400 300 600 200

# Poses mode: "default" records both nodes.
click 210 $bar_y
wait_lines "$out" '^edit state 4$' 1
type_into 60 "$name_box_y" "default"
click_for 60 "$add_y" 1 6

# Animations mode: "walk"; "select" and a press on the head, at (200, 100) units; the
# timeline's marker dragged 100 pixels right from 0; "move" and a drag of (30, 30) pixels; the
# graphics selector's "<" back to the shell.
click 270 $bar_y
wait_lines "$out" '^edit state 5$' 1
type_into 60 "$name_box_y" "walk"
click_for 60 "$add_y" 1 7
click_for 60 "$(ui_y -448)" 15 1
click 367 217
drag 15 "$(ui_y -960)" 115 "$(ui_y -960)"
wait_lines "$out" '^ui event 20$' 1
click_for 60 "$(ui_y -576)" 16 2
drag 400 300 430 330
click_for 550 "$(ui_y 704)" 8 1

# File mode: saved under a typed name.
click 330 $bar_y
wait_lines "$out" '^edit state 6$' 1
type_into 60 "$(ui_y 832)" "walk.xml"
click_for 60 "$(ui_y 704)" 10 1
wait_file walk.xml || fail "no walk.xml"
quit_editor

# The time the marker was dragged to: the head's middle key.
summary=$("$check" walk.xml) || fail "the reader did not take walk.xml: $summary"
t=$(echo "$summary" | awk '/transform track/ {on = 1; next} on && /key/ {print $2}' | sed -n 2p)
[ -n "$t" ] && [ "$t" -gt 0 ] && [ "$t" -lt 65535 ] || fail "no key between the ends: $summary"
expected="materials 1
  material 0 \"beetle.bmp\" 256x256
graphics 2
  graphic 0 \"shell\" material_index 0 -> 0
    corners (-512 -512) (512 -512) (512 512) (-512 512)
    uvs (0 1) (1 1) (1 0) (0 0)
  graphic 1 \"head\" material_index 0 -> 0
    corners (-512 -512) (512 -512) (512 512) (-512 512)
    uvs (0 1) (1 1) (1 0) (0 0)
nodes 2 root 0
  node 0 \"body\" graphic_index 0 -> 0 parent_index -1 -> none children [ 1 ] -> [ 1 ]
    local (0 0 0) angle 0
  node 1 \"head\" graphic_index 0 -> 0 parent_index 0 -> 0 children [ ] -> [ ]
    local (230 70 0) angle 0
poses 1
  pose 0 \"default\" entries 2
    node_index 0 -> 0 (0 0 0) angle 0
    node_index 1 -> 1 (200 100 0) angle 0
graphs 1
  graph 0 \"walk\" transform tracks 1 graphic tracks 1
    transform track node_index 1 -> 1
      key 0 (200 100 0) angle 0
      key $t (230 70 0) angle 0
      key 65535 (200 100 0) angle 0
    graphic track node_index 1 -> 1
      key $t graphic_index 0 -> 0"
[ "$summary" = "$expected" ] || fail "walk.xml reads as: $summary"

# The game's reader plays "walk" at that time: the head where it was dragged.
played=$("$check" walk.xml walk "$t" head | tail -n 1)
[ "$played" = "at \"walk\" $t node \"head\" local (230 70 0) angle 0 world (230 70 0) angle 0" ] ||
    fail "walk at $t: $played"
played=$("$check" walk.xml walk 0 head | tail -n 1)
[ "$played" = "at \"walk\" 0 node \"head\" local (200 100 0) angle 0 world (200 100 0) angle 0" ] ||
    fail "walk at 0: $played"

# A second session: load it and save it under another name; the bytes are the same.
start_editor
click 330 $bar_y
wait_lines "$out" '^edit state 6$' 1
type_into 60 "$(ui_y 832)" "walk.xml"
click_for 60 "$(ui_y 576)" 11 1
type_into 60 "$(ui_y 832)" "again.xml"
click_for 60 "$(ui_y 704)" 10 1
wait_file again.xml || fail "no again.xml"
quit_editor
cmp -s walk.xml again.xml || fail "saved again, the document differs: $(diff walk.xml again.xml)"
echo "editor skeleton: ok"
