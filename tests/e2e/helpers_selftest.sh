#!/usr/bin/env bash
# The wait for a window, with stand-ins for a program: one that prints and exits without a
# window, one that opens its window only after the step limit has passed, one that runs on
# without a window until the script's limit for a window. The first and last fail, telling
# whether the program still runs or how it ended and showing its last lines of output; the
# slow one is waited for.
source "$(dirname "$0")/lib.bash"
cd "$BUILD/data/hollowmere" || fail "no data folder"
demo="$BUILD/tests/ui_demo/ui_demo"
dir=$(mktemp -d)
at_exit 'rm -rf "$dir"'

# Small limits keep the script short: the slow stand-in opens its window well after this step
# limit.
STEP_LIMIT=2
delay=5

# The stand-ins are shells: what a sanitizer build preloads goes to the demo alone.
preload=${KILN_PROGRAM_PRELOAD:-}
KILN_PROGRAM_PRELOAD=

# Starts a stand-in and waits for its window in a shell of its own, so that a failure ends only
# that shell, which leaves nothing running; prints what the wait printed and the window found.
wait_for_stand_in() {
    (
        trap '[ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null && wait "$PROGRAM_PID"' EXIT
        start_program "$dir/out" "$dir/err" "$@"
        wait_window Project "no stand-in window"
        echo "window $WINDOW"
    ) 2>&1
}

# Each line a pattern the report must hold, or, after "!", must not.
expect() {
    local what=$1 report=$2 pattern
    while IFS= read -r pattern; do
        [ -n "$pattern" ] || continue
        if [ "${pattern:0:1}" = "!" ]; then
            echo "$report" | grep -qE -- "${pattern:1}" && fail "$what: '${pattern:1}' in: $report"
        else
            echo "$report" | grep -qE -- "$pattern" || fail "$what: no '$pattern' in: $report"
        fi
    done
}

# Exits before any window: its status, and the last 20 of its 30 lines and its error line.
report=$(wait_for_stand_in bash -c \
    'for i in $(seq 1 30); do echo "line $i"; done; echo "cannot start" >&2; exit 3')
[ $? -ne 0 ] || fail "exited: the wait went on: $report"
expect exited "$report" <<'EOF'
^FAIL: no stand-in window: bash \(pid [0-9]+\) exited with status 3, [0-9]+ s after its start, without a window titled 'Project'$
^--- last lines of .*/out:$
^line 11$
^line 30$
!^line 10$
^--- last lines of .*/err:$
^cannot start$
EOF

# Opens its window only after the step limit: still waited for, though not for ever.
WINDOW_DEADLINE=$((SECONDS + delay + 120))
report=$(wait_for_stand_in bash -c 'sleep "$1"; LD_PRELOAD=$2 exec "$0"' "$demo" "$delay" "$preload")
[ $? -eq 0 ] || fail "slow: no window: $report"
expect slow "$report" <<'EOF'
^window [0-9]+$
!FAIL
EOF

# Runs on without a window: the limit for a window passes, and the report says it still runs.
WINDOW_DEADLINE=$((SECONDS + 3))
report=$(wait_for_stand_in bash -c 'echo "loading"; echo "slow disk" >&2; exec sleep 600')
[ $? -ne 0 ] || fail "still running: the wait succeeded: $report"
expect "still running" "$report" <<'EOF'
^FAIL: no stand-in window: bash \(pid [0-9]+\) still runs, [0-9]+ s after its start, without a window titled 'Project'; the script has run [0-9]+ s, its limit for a window is [0-9]+ s$
^loading$
^slow disk$
EOF
echo "helpers: ok"
