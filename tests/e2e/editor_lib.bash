# What the animation editor's session scripts share, after lib.bash: a copy of the editor's data
# folder to work in, the editor started with its trace, and pointer and key steps that each wait
# until the editor has seen them, so that no two merge into one frame.
editor="$BUILD/posecraft/posecraft"
check="$BUILD/tests/anim_check/anim_check"
work=$(mktemp -d)
at_exit 'rm -rf "$work"'
cp -r "$BUILD/data/posecraft/." "$work" || fail "no data folder"
cd "$work" || fail "no work folder"

# Window pixels at 640x480: the left column's x -768 is 60 pixels from the left edge, the right
# column's 768 lies 580 from it; a UI y of Y lies (1024 - Y) * 480 / 2048 pixels from the top.
ui_y() { echo $(((1024 - $1) * 480 / 2048)); }

start_editor() {
    out=$(mktemp -p "$work" trace.XXXX)
    err=$(mktemp -p "$work" errors.XXXX)
    POSECRAFT_TRACE=1 start_program "$out" "$err" "$editor"
    pid=$PROGRAM_PID
    wait_window Project "no window titled Project"
    win=$WINDOW
    wait_lines "$out" '^successfully loaded texture : ui_button.bmp$' 1
    presses=0 releases=0 drags=0 keys=0
}

press_at() {
    xdotool mousemove --window "$win" "$1" "$2"
    xdotool mousedown 1
    presses=$((presses + 1))
    wait_lines "$out" '^pointer 0$' $presses
}

move_to() {
    xdotool mousemove --window "$win" "$1" "$2"
    drags=$((drags + 1))
    wait_lines "$out" '^pointer 1$' $drags
}

release() {
    xdotool mouseup 1
    releases=$((releases + 1))
    wait_lines "$out" '^pointer 2$' $releases
}

click() {
    press_at "$1" "$2"
    release
}

# A press at the first place, one movement to the second, a release.
drag() {
    press_at "$1" "$2"
    move_to "$3" "$4"
    release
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

# Clicks and waits until the editor has handled the id that many times.
click_for() {
    click "$1" "$2"
    wait_lines "$out" "^ui event $3\$" "$4"
}

# Waits for a saved file to appear.
wait_file() { wait_until "$STEP_LIMIT" test -f "$1"; }
