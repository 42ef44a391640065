#!/usr/bin/env bash
# A FIFO, a folder and a link to /dev/zero where the game reads its progress file, a texture and
# a sound: the game starts all the same, prints the read-error line naming the file, and F10
# ends it with status 0. (A FIFO would otherwise block the game in open, F10 unheard.)
source "$(dirname "$0")/lib.bash"
use_linked_game_data

make_special() {
    local kind=$1 path=$2
    rm -rf "$path"
    case $kind in
        fifo) mkfifo "$path" ;;
        folder) mkdir "$path" ;;
        zero) ln -s /dev/zero "$path" ;;
    esac
}

# One run with the special file in place: start, show the window, quit with F10.
run_with() {
    local kind=$1 path=$2 line=$3
    make_special "$kind" "$path"
    local out
    out=$(mktemp)
    start_program "$out" "$out" "$game"
    local pid=$PROGRAM_PID
    wait_window Project "$kind as $path: no window"
    local win=$WINDOW
    # The game prints its lines as it goes, so the line is there while it still runs.
    wait_until "$STEP_LIMIT" grep -qxF "$line" "$out"
    kill -0 $pid 2>/dev/null || fail "$kind as $path: the game ended by itself: $(cat "$out")"
    xdotool key --window "$win" F10
    wait_exit $pid || fail "$kind as $path: F10 did not end the game"
    [ "$EXIT_STATUS" -eq 0 ] || fail "$kind as $path: status $EXIT_STATUS: $(cat "$out")"
    grep -q "memory leak" "$out" && fail "$kind as $path: leaks: $(cat "$out")"
    grep -qxF "$line" "$out" || fail "$kind as $path: no line '$line': $(cat "$out")"
    rm -f "$out"
    rm -rf "$path"
}

cd "$work" || fail "no working folder"
progress="$XDG_DATA_HOME/Thistlewick/data.xml"
for kind in fifo folder zero; do
    run_with $kind "$progress" "ERROR : file read error : $progress"
    run_with $kind "$work/textures/blank.bmp" "ERROR : file read error : blank.bmp"
    run_with $kind "$work/sounds/sfx_music_0.wav" "ERROR : file read error : sounds/sfx_music_0.wav"
    # The texture and the sound back as links for the next kind.
    cp -rs "$data/." "$work/" 2>/dev/null
done
echo "game special files: ok"
