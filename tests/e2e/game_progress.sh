#!/usr/bin/env bash
# The game starts with its loading screen and title, F10 ends it with status 0, and its progress
# file in the user folder counts the runs: 2 after the first, 3 after the second.
source "$(dirname "$0")/lib.bash"
# The game with a trace: it prints "ready" once past its loading frames.
game="$BUILD/tests/game_trace/hollowmere_trace"
data="$BUILD/data/hollowmere"
cd "$data" || fail "no data folder"
export XDG_DATA_HOME=$(mktemp -d)
progress="$XDG_DATA_HOME/Thistlewick/data.xml"

# One run: start, wait past the loading frames, quit with F10. Leaves the console in $out.
run_once() {
    out=$(mktemp)
    start_program "$out" "$out" "$game"
    local pid=$PROGRAM_PID
    wait_window Project "no window"
    local win=$WINDOW
    wait_lines "$out" '^ready$' 1
    kill -0 $pid 2>/dev/null || fail "the game ended by itself: $(cat "$out")"
    xdotool key --window "$win" F10
    wait_exit $pid || fail "F10 did not end the game"
    [ "$EXIT_STATUS" -eq 0 ] || fail "F10: status $EXIT_STATUS: $(cat "$out")"
    grep -q "memory leak" "$out" && fail "leaks: $(cat "$out")"
    grep -q "ERROR" "$out" && fail "errors: $(cat "$out")"
    [ -f "$progress" ] || fail "no progress file"
}

attribute() { sed -n "s/.*<persistent_data.* $1=\"\([-0-9]*\)\".*/\1/p" "$progress"; }

run_once
[ "$(attribute sessions_count)" = 2 ] || fail "first run: $(cat "$progress")"
id=$(attribute install_id)
[ -n "$id" ] || fail "no install_id: $(cat "$progress")"
ls "$XDG_DATA_HOME/Thistlewick" | grep -q tmp && fail "temporary file left behind"

run_once
[ "$(attribute sessions_count)" = 3 ] || fail "second run: $(cat "$progress")"
[ "$(attribute install_id)" = "$id" ] || fail "install_id changed: $(cat "$progress")"
rm -rf "$XDG_DATA_HOME"
echo "game progress: ok"
