# Helpers for the end-to-end scripts: they run a program in its data folder on the display
# the test command started, and drive it with xdotool.
set -u
BUILD=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts a program in the background with what the sanitizer build preloads for it; its pid is
# left in PROGRAM_PID.
start_program() {
    LD_PRELOAD=${KILN_PROGRAM_PRELOAD:-} "$@" &
    PROGRAM_PID=$!
}

# Waits up to 20 s for a window of this process with this exact title; prints its id.
wait_window() {
    local pid=$1 title=$2 id=""
    for _ in $(seq 1 200); do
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
