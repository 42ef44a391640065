#!/usr/bin/env bash
# SIGTERM (kill) and SIGINT (Ctrl+C in a terminal) each end the game as closing its window does:
# status 0, and the progress file saved.
source "$(dirname "$0")/lib.bash"
# The game with a trace: it prints "ready" once past its loading frames.
game="$BUILD/tests/game_trace/hollowmere_trace"
data="$BUILD/data/hollowmere"
cd "$data" || fail "no data folder"
# With job control on, the game does not start with SIGINT ignored, as a background job of a
# script otherwise would.
set -m

for signal in TERM INT; do
    export XDG_DATA_HOME=$(mktemp -d)
    progress="$XDG_DATA_HOME/Thistlewick/data.xml"
    out=$(mktemp)
    start_program "$out" "$out" "$game"
    pid=$PROGRAM_PID
    wait_window Project "SIG$signal: no window"
    wait_lines "$out" '^ready$' 1
    kill -0 $pid 2>/dev/null || fail "SIG$signal: the game ended by itself: $(cat "$out")"
    kill -s $signal $pid
    wait_exit $pid || fail "SIG$signal did not end the game"
    [ "$EXIT_STATUS" -eq 0 ] || fail "SIG$signal: status $EXIT_STATUS: $(cat "$out")"
    grep -q "memory leak" "$out" && fail "SIG$signal: leaks: $(cat "$out")"
    grep -q 'sessions_count="2"' "$progress" || fail "SIG$signal: progress not saved: $(cat "$progress" 2>&1)"
    rm -rf "$XDG_DATA_HOME" "$out"
done
echo "game signals: ok"
