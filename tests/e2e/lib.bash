# Helpers for the end-to-end scripts: they run a program in its data folder on the display
# the test command started, and drive it with xdotool.
set -u
BUILD=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every step waits on what the program shows (its window, its output, its files, its exit),
# never for a fixed time, and gives up after this many seconds: far beyond any step on an idle
# machine, so that one five times slower, busy with other work, still meets every limit. The
# wait for a program's window has a bound of its own (WINDOW_DEADLINE, below).
STEP_LIMIT=${KILN_E2E_STEP_LIMIT:-120}

# Runs the command every 0.1 s until it succeeds; false when it has not within LIMIT seconds.
wait_until() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}

# Every script gets a display of its own: windows of tests running beside it would otherwise
# stack over its window and take its pointer events. The server picks a free display number.
# Servers starting and stopping at the same moment can pull a display's lock and socket from
# under a live one (a program then fails to open its display), so every script on this machine
# starts and stops its server under one lock. A server resets when its last client leaves and
# drops a client connecting meanwhile (a program then fails to open its display), so it never
# resets: each program starts while the one before it, or xdotool, may just be leaving.
display_lock() {
    exec 9>>/tmp/kiln-e2e-display.lock
    flock 9
}
display_unlock() {
    flock -u 9
    exec 9>&-
}

start_own_display() {
    local number_file
    number_file=$(mktemp)
    display_lock
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$number_file" 2>/dev/null 9>&- &
    OWN_XVFB_PID=$!
    wait_until "$STEP_LIMIT" test -s "$number_file"
    display_unlock
    [ -s "$number_file" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$number_file")"
    rm -f "$number_file"
}

# A failed script leaves nothing running: not its program, not its display. Scripts add their
# own clean-up with at_exit.
AT_EXIT=()
at_exit() { AT_EXIT+=("$1"); }
finish() {
    [ -n "${PROGRAM_PID:-}" ] && kill "$PROGRAM_PID" 2>/dev/null
    if [ -n "${OWN_XVFB_PID:-}" ]; then
        display_lock
        kill "$OWN_XVFB_PID" 2>/dev/null
        wait "$OWN_XVFB_PID" 2>/dev/null
        display_unlock
    fi
    local step
    for step in "${AT_EXIT[@]}"; do eval "$step"; done
}
trap finish EXIT
start_own_display

# The shipping game in `game` and, in `work`, a working folder of links to its data, so the real
# files stay as they are; a fresh user folder of its own. Both go when the script ends.
use_linked_game_data() {
    game="$BUILD/hollowmere/hollowmere"
    data="$BUILD/data/hollowmere"
    [ -d "$data" ] || fail "no data folder"
    work=$(mktemp -d)
    cp -rs "$data/." "$work/"
    export XDG_DATA_HOME=$(mktemp -d)
    mkdir -p "$XDG_DATA_HOME/Thistlewick"
    at_exit 'rm -rf "$work" "$XDG_DATA_HOME"'
}

# Starts a program in the background with what the sanitizer build preloads for it, its output
# in OUT and its errors in ERR (the same file for both when they are the same name), where a
# failure can show them: start_program OUT ERR COMMAND [ARGUMENT...]. Its pid is left in
# PROGRAM_PID.
start_program() {
    PROGRAM_OUT=$1 PROGRAM_ERR=$2
    shift 2
    PROGRAM_NAME=${1##*/}
    PROGRAM_STARTED=$SECONDS
    if [ "$PROGRAM_OUT" = "$PROGRAM_ERR" ]; then
        LD_PRELOAD=${KILN_PROGRAM_PRELOAD:-} "$@" >"$PROGRAM_OUT" 2>&1 &
    else
        LD_PRELOAD=${KILN_PROGRAM_PRELOAD:-} "$@" >"$PROGRAM_OUT" 2>"$PROGRAM_ERR" &
    fi
    PROGRAM_PID=$!
}

# The last lines of the program's output and errors, for a failure to show.
program_output() {
    local files=("$PROGRAM_OUT") file
    [ "$PROGRAM_ERR" != "$PROGRAM_OUT" ] && files+=("$PROGRAM_ERR")
    for file in "${files[@]}"; do
        if [ -f "$file" ]; then
            echo "--- last lines of $file:"
            tail -n 20 "$file"
        else
            echo "--- $file, not a file"
        fi
    done
}

# A window of this process with this exact title; prints its id.
window_of() {
    xdotool search --all --onlyvisible --pid "$1" --name "^${2}\$" 2>/dev/null | head -n 1 | grep .
}

# A program that runs without its window yet is still starting, which on a machine busy with
# other work has taken minutes; the step limit would give up on it. So the wait for a window ends
# only when the program exits, or when the script has run WINDOW_DEADLINE seconds: 1200 leaves
# 300 of ctest's 1500 per script for the failure to be told and everything to be stopped, where
# ctest would kill the script without a word.
WINDOW_DEADLINE=${KILN_E2E_WINDOW_DEADLINE:-1200}

# Waits for a window with this exact title of the program start_program started last and leaves
# its id in WINDOW; otherwise fails with the message, whether the program still runs or how it
# ended, and its last lines of output. Runs in the script's own shell, which alone can learn the
# program's exit status.
wait_window() {
    local title=$1 message=$2 pid=$PROGRAM_PID state status limit=""
    until WINDOW=$(window_of "$pid" "$title"); do
        if has_ended "$pid"; then
            wait "$pid"
            status=$?
            state="exited with status $status"
            [ "$status" -gt 128 ] && state+=" (SIG$(kill -l "$status"))"
            # Reaped: its number may soon belong to another process.
            PROGRAM_PID=""
        elif [ "$SECONDS" -ge "$WINDOW_DEADLINE" ]; then
            state="still runs"
            limit="; the script has run $SECONDS s, its limit for a window is $WINDOW_DEADLINE s"
        else
            sleep 0.1
            continue
        fi
        fail "$message: $PROGRAM_NAME (pid $pid) $state, $((SECONDS - PROGRAM_STARTED)) s after" \
            "its start, without a window titled '$title'$limit"$'\n'"$(program_output)"
    done
}

# Waits for a child process to end (killing it when it does not); leaves its status in
# EXIT_STATUS.
has_ended() { ! kill -0 "$1" 2>/dev/null; }
wait_exit() {
    local pid=$1
    if ! wait_until "$STEP_LIMIT" has_ended "$pid"; then
        kill "$pid" 2>/dev/null
        return 1
    fi
    wait "$pid"
    EXIT_STATUS=$?
    # Reaped: its number may soon belong to another process.
    [ "$pid" = "${PROGRAM_PID:-}" ] && PROGRAM_PID=""
    return 0
}

# Waits until FILE holds at least COUNT lines matching the pattern.
holds_lines() { [ "$(grep -c -- "$2" "$1")" -ge "$3" ]; }
wait_lines() {
    wait_until "$STEP_LIMIT" holds_lines "$1" "$2" "$3" || fail "waited for $3 lines of '$2' in $1"
}
