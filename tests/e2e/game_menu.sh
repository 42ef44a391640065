#!/usr/bin/env bash
# The game opens on the title menu. A press on a locked chapter tile changes nothing; a press on
# chapter 1's tile starts that chapter, and the switch saves the progress file (a new file, or a
# new inode, since saves are renames). With four chapters complete in the progress file the
# fifth tile is open: it starts chapter 5, and the switch saves the progress file. F10 ends the
# game with status 0, without an error or leak line.
source "$(dirname "$0")/lib.bash"
game="$BUILD/hollowmere/hollowmere"
data="$BUILD/data/hollowmere"
cd "$data" || fail "no data folder"
export XDG_DATA_HOME=$(mktemp -d)
progress="$XDG_DATA_HOME/Thistlewick/data.xml"
out=$(mktemp)

# The tiles' centres in the 800x600 window: UI x -600 + 300 (k - 1), y -100.
tile_x() { echo $((400 + (-600 + 300 * ($1 - 1)) * 600 / 2048)); }
tile_y=329

# Press, hold 0.2 s (the game samples the button once a frame), release.
press() {
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
}

inode() { stat -c %i "$progress" 2>/dev/null || echo none; }

# Waits up to 30 s for the progress file's inode to differ from $1.
wait_saved() {
    for _ in $(seq 1 300); do
        [ "$(inode)" != "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

start_game() {
    start_program "$game" >"$out" 2>&1
    pid=$PROGRAM_PID
    win=$(wait_window $pid Project) || fail "no window"
    # Past the loading frames and into the menu's updates.
    sleep 2
    kill -0 $pid 2>/dev/null || fail "the game ended by itself: $(cat "$out")"
}

quit_game() {
    xdotool key --window "$win" F10
    wait_exit $pid || fail "F10 did not end the game"
    [ "$EXIT_STATUS" -eq 0 ] || fail "F10: status $EXIT_STATUS: $(cat "$out")"
    grep -q "memory leak" "$out" && fail "leaks: $(cat "$out")"
    grep -q "ERROR" "$out" && fail "errors: $(cat "$out")"
}

# A fresh user folder: only chapter 1 is open.
start_game
press "$(tile_x 2)" $tile_y
sleep 1.5
[ -e "$progress" ] && fail "the locked chapter-2 tile saved the progress file"
press "$(tile_x 3)" $tile_y
sleep 1.5
[ -e "$progress" ] && fail "the locked chapter-3 tile saved the progress file"
press "$(tile_x 1)" $tile_y
wait_saved none || fail "chapter 1 did not save the progress file: $(cat "$out")"
sleep 0.5
kill -0 $pid 2>/dev/null || fail "the game ended after chapter 1: $(cat "$out")"
xdotool search --all --onlyvisible --pid $pid --name '^Project$' >/dev/null || fail "the chapter's window went away"
quit_game

# Four chapters complete: the fifth tile is open.
sed -i 's/chapters_complete="[0-9]*"/chapters_complete="4"/' "$progress"
grep -q 'chapters_complete="4"' "$progress" || fail "cannot set chapters_complete: $(cat "$progress")"
start_game
before=$(inode)
press "$(tile_x 5)" $tile_y
wait_saved "$before" || fail "chapter 5 did not save the progress file: $(cat "$out")"
sleep 0.5
kill -0 $pid 2>/dev/null || fail "the game ended after chapter 5: $(cat "$out")"
quit_game
grep -q 'chapters_complete="4"' "$progress" || fail "progress lost: $(cat "$progress")"

rm -rf "$XDG_DATA_HOME" "$out"
echo "game menu: ok"
