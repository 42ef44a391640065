#!/usr/bin/env bash
# The game opens on the title menu. A press on a locked chapter tile changes nothing; a press on
# chapter 1's tile starts that chapter, and the switch saves the progress file (a new file, or a
# new inode, since saves are renames). With four chapters complete in the progress file the
# fifth tile is open: it starts chapter 5, and the switch saves the progress file. F10 ends the
# game with status 0, without an error or leak line.
#
# A test build of the game prints every pointer event and state switch it dispatches and when it
# has acted on an event; each step waits until the game has seen it.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/trace_lib.bash"
use_trace_game

# The tiles' centres in the 800x600 window: UI x -600 + 300 (k - 1), y -100.
tile_x() { echo $((400 + (-600 + 300 * ($1 - 1)) * 600 / 2048)); }
tile_y=329

inode() { stat -c %i "$progress" 2>/dev/null || echo none; }
saved_since() { [ "$(inode)" != "$1" ]; }
wait_saved() { wait_until "$STEP_LIMIT" saved_since "$1"; }

# A fresh user folder: only chapter 1 is open. The locked tiles' presses are acted on without a
# switch: the first switch the game makes is chapter 1's.
start_game
click "$(tile_x 2)" $tile_y
click "$(tile_x 3)" $tile_y
[ -e "$progress" ] && fail "a locked chapter tile saved the progress file"
click "$(tile_x 1)" $tile_y
wait_saved none || fail "chapter 1 did not save the progress file: $(cat "$out")"
[ "$(grep -m 1 '^switch ' "$out")" = "switch 3" ] || fail "switches: $(grep '^switch ' "$out")"
wait_ready 2
kill -0 $pid 2>/dev/null || fail "the game ended after chapter 1: $(cat "$out")"
xdotool search --all --onlyvisible --pid $pid --name '^Project$' >/dev/null || fail "the chapter's window went away"
quit_game

# Four chapters complete: the fifth tile is open.
sed -i 's/chapters_complete="[0-9]*"/chapters_complete="4"/' "$progress"
grep -q 'chapters_complete="4"' "$progress" || fail "cannot set chapters_complete: $(cat "$progress")"
start_game
before=$(inode)
click "$(tile_x 5)" $tile_y
wait_saved "$before" || fail "chapter 5 did not save the progress file: $(cat "$out")"
[ "$(grep -m 1 '^switch ' "$out")" = "switch 7" ] || fail "switches: $(grep '^switch ' "$out")"
wait_ready 2
kill -0 $pid 2>/dev/null || fail "the game ended after chapter 5: $(cat "$out")"
quit_game
grep -q 'chapters_complete="4"' "$progress" || fail "progress lost: $(cat "$progress")"
echo "game menu: ok"
