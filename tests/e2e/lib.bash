# Helpers for the end-to-end scripts: they run a program in its data folder on the display
# the test command started, and drive it with xdotool.
set -u
BUILD=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every script gets a display of its own: windows of tests running beside it would otherwise
# stack over its window and take its pointer events. The server picks a free display number.
# Servers starting and stopping at the same moment can pull a display's lock and socket from
# under a live one (a program then fails to open its display), so every script on this machine
# starts and stops its server under one lock.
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
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$number_file" 2>/dev/null 9>&- &
    OWN_XVFB_PID=$!
    for _ in $(seq 1 100); do
        [ -s "$number_file" ] && break
        sleep 0.1
    done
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

# Starts a program in the background with what the sanitizer build preloads for it; its pid is
# left in PROGRAM_PID.
start_program() {
    LD_PRELOAD=${KILN_PROGRAM_PRELOAD:-} "$@" &
    PROGRAM_PID=$!
}

# Waits up to 60 s for a window of this process with this exact title; prints its id. A
# program under the sanitizers starting beside a full parallel test run can take a while.
wait_window() {
    local pid=$1 title=$2 id=""
    for _ in $(seq 1 600); do
        id=$(xdotool search --all --onlyvisible --pid "$pid" --name "^${title}\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to 20 s for a child process to end; leaves its status in EXIT_STATUS.
wait_exit() {
    local pid=$1
    for _ in $(seq 1 200); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            EXIT_STATUS=$?
            # Reaped: its number may soon belong to another process.
            [ "$pid" = "${PROGRAM_PID:-}" ] && PROGRAM_PID=""
            return 0
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    return 1
}

# Waits up to 30 s until FILE holds at least COUNT lines matching the pattern.
wait_lines() {
    local file=$1 pattern=$2 count=$3
    for _ in $(seq 1 300); do
        [ "$(grep -c -- "$pattern" "$file")" -ge "$count" ] && return 0
        sleep 0.1
    done
    fail "waited for $count lines of '$pattern' in $file"
}
