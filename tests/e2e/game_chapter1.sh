#!/usr/bin/env bash
# Chapter 1 from the title menu: its tile starts the chapter (the switch saves the progress
# file); a press on the grub at the start of its way, dragged along its branch for 3 s, walks
# it; the home button opens the pause screen, whose home button goes back to the title menu
# (saving again). F10 then ends the game with status 0, without an error or leak line, and the
# chapter is not counted as complete.
source "$(dirname "$0")/lib.bash"
game="$BUILD/hollowmere/hollowmere"
data="$BUILD/data/hollowmere"
cd "$data" || fail "no data folder"
export XDG_DATA_HOME=$(mktemp -d)
progress="$XDG_DATA_HOME/Thistlewick/data.xml"
out=$(mktemp)
at_exit 'rm -rf "$XDG_DATA_HOME" "$out"'

# In the 800x600 window UI units are 600/2048 pixels. Chapter 1's tile: UI (-600, -100).
# The chapter's home button: UI (-896, 896) from the top left corner; the pause screen's home
# button: UI (-400, 0) from the centre.
tile1=(224 329)
home=(38 38)
pause_home=(283 300)
# The chapter's camera shows 8192 world units across the 800 pixels, centred on the origin: the
# grub starts on node "4" at (-2700, 1280) and its branch runs right to "end" at (-700, 1260).
grub=(136 175)
end_x=332

# Press, hold 0.2 s (the game samples the button once a frame), release.
press() {
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
}

inode() { stat -c %i "$progress" 2>/dev/null || echo none; }

# Waits up to 30 s for the progress file's inode to differ from $1 (saves are renames).
wait_saved() {
    for _ in $(seq 1 300); do
        [ "$(inode)" != "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

alive() { kill -0 $pid 2>/dev/null || fail "the game ended by itself: $(cat "$out")"; }

start_program "$game" >"$out" 2>&1
pid=$PROGRAM_PID
win=$(wait_window $pid Project) || fail "no window"
sleep 2
alive
before=$(inode)
[ "$before" = none ] || fail "a progress file before the chapter"

# The tile starts the chapter; past its loading frames it fades in from black.
press "${tile1[@]}"
wait_saved "$before" || fail "chapter 1 did not start: $(cat "$out")"
sleep 3
alive

# The grub, pressed and dragged along its branch, the pointer a little ahead, for 3 s.
xdotool mousemove --window "$win" "${grub[@]}"
sleep 0.1
xdotool mousedown 1
for step in $(seq 1 30); do
    x=$((grub[0] + 50 + (end_x - grub[0]) * step / 30))
    xdotool mousemove --window "$win" "$x" "${grub[1]}"
    sleep 0.1
done
xdotool mouseup 1
sleep 0.5
alive

# Home, then the pause screen's home: back to the title menu, which the switch saves.
press "${home[@]}"
sleep 0.5
before=$(inode)
press "${pause_home[@]}"
wait_saved "$before" || fail "the pause screen's home did not go back to the menu: $(cat "$out")"
sleep 1
alive

xdotool key --window "$win" F10
wait_exit $pid || fail "F10 did not end the game"
[ "$EXIT_STATUS" -eq 0 ] || fail "F10: status $EXIT_STATUS: $(cat "$out")"
grep -q "memory leak" "$out" && fail "leaks: $(cat "$out")"
grep -q "ERROR" "$out" && fail "errors: $(cat "$out")"
grep -q 'chapters_complete="0"' "$progress" || fail "chapter 1 counted as complete: $(cat "$progress")"
echo "game chapter 1: ok"
