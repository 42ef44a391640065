# Helpers for the end-to-end scripts: they run a program in its data folder on the display
# the test command started, and drive it with xdotool.
set -u
BUILD=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every script gets a display of its own: windows of tests running beside it would otherwise
# stack over its window and take its pointer events. The server picks a free display number.
start_own_display() {
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$number_file" 2>/dev/null &
    OWN_XVFB_PID=$!
    # A failed script leaves nothing running: not its program, not its display.
    trap 'kill ${PROGRAM_PID:-} 2>/dev/null; kill $OWN_XVFB_PID 2>/dev/null' EXIT
    for _ in $(seq 1 100); do
        [ -s "$number_file" ] && break
        sleep 0.1
    done
    [ -s "$number_file" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$number_file")"
    rm -f "$number_file"
}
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
