# What the scripts that drive a program printing every pointer event and key it dispatches (the
# game's test build, the UI demo) share, after lib.bash: pointer and key steps that each wait
# until the program has seen them, so that a press and its release never merge into one frame,
# and the game's start and its clean end on F10. The script sets `out`, the program's output,
# and `win`, its window (start_game sets it for the game).

presses=0 releases=0 drags=0 keys=0
# The game also prints "handled N" once the update after its Nth pointer event or key has run,
# so a click on a control can wait until the game has acted on it; the UI demo prints no such
# line and its clicks need no wait.
wait_for_handling=0

inputs() { echo $((presses + releases + drags + keys)); }

# The last "handled N" line names at least COUNT events.
handled_at_least() {
    local last
    last=$(grep '^handled ' "$out" | tail -n 1)
    [ -n "$last" ] && [ "${last#handled }" -ge "$1" ]
}
wait_handled() {
    [ "$wait_for_handling" = 1 ] || return 0
    wait_until "$STEP_LIMIT" handled_at_least "$(inputs)" || fail "the game did not act on event $(inputs): $(tail -n 5 "$out")"
}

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
# The pointer to a window pixel, once the display has moved it there.
point() { xdotool mousemove --sync --window "$win" "$1" "$2"; }
# A drag to a window pixel while the button is held; the game sees it as one drag event.
drag() {
    point "$1" "$2"
    drags=$((drags + 1))
    wait_lines "$out" '^pointer 1$' $drags
}
click() {
    point "$1" "$2"
    press
    release
    wait_handled
}
type_key() {
    xdotool key --window "$win" "$1"
    keys=$((keys + 1))
    wait_lines "$out" '^key ' $keys
    wait_handled
}

# Waits until the game has run COUNT states past their loading frames, its start included.
wait_ready() { wait_lines "$out" '^ready$' "$1"; }

# The game's test build run in its generated data folder, with a user folder of its own (the
# progress file in `progress`) and its output in `out`; both go at the end.
use_trace_game() {
    game="$BUILD/tests/game_trace/hollowmere_trace"
    cd "$BUILD/data/hollowmere" || fail "no data folder"
    export XDG_DATA_HOME=$(mktemp -d)
    progress="$XDG_DATA_HOME/Thistlewick/data.xml"
    out=$(mktemp)
    at_exit 'rm -rf "$XDG_DATA_HOME" "$out"'
}

# From a chapter, its home button (UI (-896, 896) from the top left corner of the 800x600 window)
# and the pause screen's home button (UI (-400, 0) from the centre): back to the title menu, its
# scene loaded again.
leave_chapter() {
    click 38 38
    click 283 300
    wait_lines "$out" '^switch 1$' 1
    wait_lines "$out" '^scene load c0.xml' 2
}

# Starts the game, `game`, on a fresh output and waits until its title menu runs past its
# loading frames; its pid is left in `pid`, its window in `win`.
start_game() {
    : >"$out"
    presses=0 releases=0 drags=0 keys=0
    wait_for_handling=1
    start_program "$out" "$out" "$game"
    pid=$PROGRAM_PID
    wait_window Project "no window"
    win=$WINDOW
    wait_lines "$out" '^scene load c0.xml ' 1
    wait_ready 1
}

# F10 ends the game with status 0, without a leak or an error line.
quit_game() {
    xdotool key --window "$win" F10
    wait_exit $pid || fail "F10 did not end the game"
    [ "$EXIT_STATUS" -eq 0 ] || fail "F10: status $EXIT_STATUS: $(cat "$out")"
    grep -q "memory leak" "$out" && fail "leaks: $(cat "$out")"
    grep -q "ERROR" "$out" && fail "errors: $(cat "$out")"
}
