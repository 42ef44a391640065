#!/usr/bin/env bash
# The level editor from the title menu, on a copy of the game's data: the "editor" button opens
# it; "c0.xml" is typed into the file box and loaded; in the graphics panel a graphic
# "e2e_marker" of "glow.bmp" is added, moved 50 pixels right and saved over "c0.xml". F10 ends
# the game with status 0 and no error or leak line. The next start loads the edited title scene:
# the counts it had, plus the marker at (50, 0) in its first level; the menu runs on it and F10
# ends it cleanly.
#
# A test build of the game prints every pointer event, key and state switch it dispatches, what
# each level document it reads holds and when it has acted on an event; each step waits until
# the game has seen it.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/trace_lib.bash"
game="$BUILD/tests/game_trace/hollowmere_trace"
work=$(mktemp -d)
at_exit "rm -rf '$work'"
cp -r "$BUILD/data/hollowmere/." "$work/" || fail "no data folder"
cd "$work" || fail "no copy of the data folder"
export XDG_DATA_HOME="$work/user"
out="$work/out.txt"

erase() {
    for _ in $(seq 1 "$1"); do type_key BackSpace; done
}
type_text() {
    local c
    for c in "$@"; do type_key "$c"; done
}

# Controls anchored to the left edge of the 800x600 window: UI (x, y) at pixel
# (75 + (x + 768) * 0.293, 300 - y * 0.293).
col_x=75
row() { echo $((300 - $1 * 293 / 1000)); }
panel_x() { echo $((75 + (-896 + 256 * $1 + 768) * 293 / 1000)); }
panel_y=19

# The game started, past its loading frames and still running.
start_settled() {
    start_game
    kill -0 $pid 2>/dev/null || fail "the game ended by itself: $(cat "$out")"
}

inode() { stat -c %i c0.xml 2>/dev/null || echo none; }

start_settled
counts_before=$(grep -m 1 '^scene load c0.xml ' "$out")
grep -q '^scene graphic e2e_marker' "$out" && fail "the marker is there before the edit"

# The menu's editor button.
click 550 487
wait_lines "$out" '^switch 2$' 1
wait_ready 2

# File panel: "c0.xml" in place of "file.xml", then load.
click $col_x "$(row 832)"
erase 8
type_text c 0 period x m l
click $col_x "$(row 576)"
wait_lines "$out" '^scene load c0.xml ' 2

# Graphics panel: name, picture, add, move, then a drag 50 pixels to the right.
click "$(panel_x 9)" $panel_y
click $col_x "$(row 832)"
erase 12
type_text e 2 e underscore m a r k e r
click $col_x "$(row 704)"
erase 13
type_text g l o w period b m p
click $col_x "$(row 576)"
click $col_x "$(row 64)"
point 600 400
press
drag 650 400
release
wait_handled

# File panel: save over "c0.xml".
before=$(inode)
click "$(panel_x 0)" $panel_y
click $col_x "$(row 704)"
replaced() { [ "$(inode)" != "$before" ]; }
wait_until "$STEP_LIMIT" replaced || fail "the save did not replace c0.xml: $(cat "$out")"
grep -q 'name="e2e_marker"' c0.xml || fail "c0.xml has no marker"
quit_game

# The game starts on the edited scene.
start_settled
counts_after=$(grep -m 1 '^scene load c0.xml ' "$out")
graphics_before=$(echo "$counts_before" | sed 's/.* graphics \([0-9]*\) .*/\1/')
expected=$(echo "$counts_before" | sed "s/ graphics [0-9]* / graphics $((graphics_before + 1)) /")
[ "$counts_after" = "$expected" ] || fail "counts: '$counts_after', expected '$expected'"
grep -qx 'scene graphic e2e_marker : level 0 at 50.0 0.0' "$out" || fail "marker: $(grep '^scene graphic' "$out")"
quit_game
echo "game level editor: ok"
