#!/usr/bin/env bash
# Chapter 1 from the title menu: its tile starts the chapter on "c1.xml"; a press on the grub at
# the start of its way, dragged along its branch in 30 steps, walks it; the home button opens the
# pause screen, whose home button goes back to the title menu. F10 then ends the game with status
# 0, without an error or leak line, and the chapter is not counted as complete.
#
# A test build of the game prints every pointer event and state switch it dispatches, what each
# level document it reads holds and when a state runs past its loading frames; each step waits
# until the game has seen it.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/trace_lib.bash"
use_trace_game

# In the 800x600 window UI units are 600/2048 pixels. Chapter 1's tile: UI (-600, -100).
tile1=(224 329)
# The chapter's camera shows 8192 world units across the 800 pixels, centred on the origin: the
# grub starts on node "4" at (-2700, 1280) and its branch runs right to "end" at (-700, 1260).
grub=(136 175)
end_x=332

start_game

# The tile starts the chapter on its level document, with its three markers, eleven collectibles
# and three animations; past its loading frames it fades in from black.
click "${tile1[@]}"
wait_lines "$out" '^switch 3$' 1
wait_lines "$out" '^scene load c1.xml : levels 5 puzzles 3 collectibles 11 .* anims 3 ' 1
wait_ready 2
kill -0 $pid 2>/dev/null || fail "the game ended in the chapter: $(cat "$out")"

# The grub, pressed and dragged along its branch in 30 steps, the pointer a little ahead.
point "${grub[@]}"
press
for step in $(seq 1 30); do
    drag $((grub[0] + 50 + (end_x - grub[0]) * step / 30)) "${grub[1]}"
done
release

# Home, then the pause screen's home: back to the title menu.
leave_chapter
wait_ready 3
kill -0 $pid 2>/dev/null || fail "the game ended after the chapter: $(cat "$out")"

quit_game
[ "$(grep -c '^switch ' "$out")" -eq 2 ] || fail "switches other than to the chapter and back: $(cat "$out")"
grep -q 'chapters_complete="0"' "$progress" || fail "chapter 1 counted as complete: $(cat "$progress")"
echo "game chapter 1: ok"
