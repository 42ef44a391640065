#!/usr/bin/env bash
# A click shorter than a frame counts, where it happened: one xdotool command moves onto chapter
# 1's tile and presses and releases the button at once, all of it between two frames. The game
# sees one press and one release, without a drag, and starts the chapter on "c1.xml". F10 then
# ends it with status 0, without an error or leak line.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/trace_lib.bash"
game="$BUILD/tests/game_trace/hollowmere_trace"
cd "$BUILD/data/hollowmere" || fail "no data folder"
export XDG_DATA_HOME=$(mktemp -d)
out=$(mktemp)
at_exit 'rm -rf "$XDG_DATA_HOME" "$out"'

# Chapter 1's tile: UI (-600, -100) in the 800x600 window, where UI units are 600/2048 pixels.
tile1=(224 329)

start_game
xdotool mousemove --window "$win" "${tile1[@]}" click 1
wait_lines "$out" '^pointer 0$' 1
wait_lines "$out" '^pointer 2$' 1
wait_lines "$out" '^switch 3$' 1
wait_lines "$out" '^scene load c1.xml ' 1
kill -0 $pid 2>/dev/null || fail "the game ended in the chapter: $(cat "$out")"

quit_game
[ "$(grep -c '^pointer ' "$out")" -eq 2 ] || fail "more than one press and one release: $(cat "$out")"
echo "game quick click: ok"
