#!/usr/bin/env bash
# Every line the game prints reaches a file or a pipe when it is printed, not when the game ends:
# with a title scene naming a picture that is not there, "ERROR : file read error : leaf.bmp"
# is in the redirected output while the game still runs, and the game is then ended by SIGKILL,
# which flushes nothing.
source "$(dirname "$0")/lib.bash"
use_linked_game_data
# A title scene of its own.
cd "$work" || fail "no working folder"
rm c0.xml
sed 's|file_name="c0/fern_left.bmp"|file_name="leaf.bmp"|' "$data/c0.xml" >c0.xml
grep -q 'file_name="leaf.bmp"' c0.xml || fail "the title scene names no fern to replace"
line="ERROR : file read error : leaf.bmp"

# The output to a file, then through a pipe.
for into in file pipe; do
    out="$work/out_$into.txt"
    err="$work/err_$into.txt"
    if [ $into = file ]; then
        start_program "$out" "$err" "$game"
    else
        mkfifo "$work/pipe"
        cat "$work/pipe" >"$out" &
        reader=$!
        start_program "$work/pipe" "$err" "$game"
    fi
    pid=$PROGRAM_PID
    wait_until "$STEP_LIMIT" grep -qxF "$line" "$out" || fail "$into: no line while the game runs: $(cat "$out" "$err")"
    kill -0 $pid 2>/dev/null || fail "$into: the game ended by itself: $(cat "$out" "$err")"
    kill -s KILL $pid
    wait $pid 2>/dev/null
    PROGRAM_PID=""
    [ $into = pipe ] && wait $reader
done
echo "game log lines: ok"
