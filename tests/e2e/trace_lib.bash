# What the scripts that drive a program printing every pointer event and key it dispatches (the
# game's test build, the UI demo) share, after lib.bash: pointer and key steps that each wait
# until the program has seen them, so that a press and its release never merge into one frame,
# and the game's start and its clean end on F10. The script sets `out`, the program's output,
# and `win`, its window (start_game sets it for the game).

presses=0 releases=0 drags=0 keys=0
# The game's clicks move first and let the pointer settle, and give the ids a click queues the
# updates that follow; the UI demo's need neither.
click_settle_before=0
click_settle_after=0

press() {
    xdotool mousedown 1
    presses=$((presses + 1))
    wait_lines "$out" '^pointer 0$' $presses
}
release() {
    xdotool mouseup 1
    releases=$((releases + 1))
    wait_lines "$out" '^pointer 2$' $releases
}
click() {
    xdotool mousemove --window "$win" "$1" "$2"
    sleep "$click_settle_before"
    press
    release
    sleep "$click_settle_after"
}
type_key() {
    xdotool key --window "$win" "$1"
    keys=$((keys + 1))
    wait_lines "$out" '^key ' $keys
}

# Starts the game, `game`, on a fresh output and waits until it has read the title scene; its
# pid is left in `pid`, its window in `win`.
start_game() {
    : >"$out"
    presses=0 releases=0 drags=0 keys=0
    start_program "$game" >"$out" 2>&1
    pid=$PROGRAM_PID
    win=$(wait_window $pid Project) || fail "no window"
    wait_lines "$out" '^scene load c0.xml ' 1
}

# F10 ends the game with status 0, without a leak or an error line.
quit_game() {
    xdotool key --window "$win" F10
    wait_exit $pid || fail "F10 did not end the game"
    [ "$EXIT_STATUS" -eq 0 ] || fail "F10: status $EXIT_STATUS: $(cat "$out")"
    grep -q "memory leak" "$out" && fail "leaks: $(cat "$out")"
    grep -q "ERROR" "$out" && fail "errors: $(cat "$out")"
}
