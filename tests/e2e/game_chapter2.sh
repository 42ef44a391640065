#!/usr/bin/env bash
# Chapter 2 from the title menu: with no chapter complete its tile is locked and a press on it
# changes nothing; with chapter 1 complete in the progress file it starts the chapter on "c2.xml"
# and its two puzzle documents. The home button opens the pause screen, whose home button goes
# back to the title menu. F10 ends each run with status 0, without an error or leak line, and the
# chapter is not counted as complete.
#
# A test build of the game prints every pointer event and state switch it dispatches and what
# each level document it reads holds; each step waits until the game has seen it.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/trace_lib.bash"
use_trace_game

# In the 800x600 window UI units are 600/2048 pixels. Chapter 2's tile: UI (-300, -100).
tile2=(313 329)

click_settle_before=0.1 click_settle_after=0.3

# Locked: the press is the tile's, and nothing follows it.
start_game
click "${tile2[@]}"
click "${tile2[@]}"
quit_game
grep -q '^switch ' "$out" && fail "the locked tile switched: $(cat "$out")"

# Chapter 1 complete: the tile starts chapter 2 on its level, with its five markers, twelve
# collectibles and four animations, and the chime and tile puzzles' documents.
mkdir -p "$(dirname "$progress")"
echo '<persistent_data chapters_complete="1"/>' >"$progress"
start_game
click "${tile2[@]}"
wait_lines "$out" '^switch 4$' 1
wait_lines "$out" '^scene load c2p1.xml : ' 1
wait_lines "$out" '^scene load c2p3.xml : ' 1
wait_lines "$out" '^scene load c2.xml : levels 5 puzzles 5 collectibles 12 .* anims 4 ' 1
# Its pictures load before its first update, which is when the home button's id is handled.
sleep 3
kill -0 $pid 2>/dev/null || fail "the game ended in the chapter: $(cat "$out")"

# Home, then the pause screen's home: back to the title menu.
leave_chapter
kill -0 $pid 2>/dev/null || fail "the game ended after the chapter: $(cat "$out")"

quit_game
[ "$(grep -c '^switch ' "$out")" -eq 2 ] || fail "switches other than to the chapter and back: $(cat "$out")"
grep -q 'chapters_complete="1"' "$progress" || fail "chapter 2 counted as complete: $(cat "$progress")"
echo "game chapter 2: ok"
