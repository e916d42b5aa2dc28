# The processes a test script starts, waits for and stops, and its scratch folder. Sourced by
# the scripts under tests/ (bash, after `set -euo pipefail`). It gives them:
#   $scratch              a private folder, removed when the script ends
#   start CMD [ARG...]    runs CMD in the background in a session of its own, so that what it
#                         starts in turn goes with it; its pid (and process group) in $started_pid
#   wait_until TENTHS CMD [ARG...]
#                         runs CMD every tenth of a second until it succeeds; fails when it has
#                         not succeeded after TENTHS tries
#   await_exit PID [TENTHS]
#                         waits up to TENTHS (100) tenths of a second for PID, started here, to
#                         end and leaves its exit code in $exit_code; fails when it still runs
#   running PID           succeeds while PID runs
#   stop_started          stops what was started and still runs, the last started first (a
#                         compositor before the X server it draws on): TERM to its process
#                         group, up to 5 s to end, then KILL
#   fail MESSAGE          prints FAIL: MESSAGE and ends the script with 1
#   own_display [SCREEN]  starts a private Xvfb (SCREEN as Xvfb's -screen 0 takes it, default
#                         1024x768x24) on a display number the server itself picks, so that
#                         tests running side by side never race for one, and exports DISPLAY
# When the script ends, however it ends, a failed script's on_failure is called (when it
# defines one, to show its logs), then stop_started, and the scratch folder is removed.

# shellcheck shell=bash disable=SC2034 # started_pid and exit_code are read by the scripts
scratch=$(mktemp -d)
started=()
started_pid=
exit_code=

fail() {
    echo "FAIL: $*"
    exit 1
}

start() {
    setsid "$@" &
    started_pid=$!
    started+=("$started_pid")
}

wait_until() {
    local tries=$1 i
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

running() { kill -0 "$1" 2>/dev/null; }
not_running() { ! running "$1"; }
group_gone() { ! kill -0 -- "-$1" 2>/dev/null; }

await_exit() {
    wait_until "${2:-100}" not_running "$1" || return 1
    exit_code=0
    wait "$1" || exit_code=$?
    local i
    for i in "${!started[@]}"; do
        [ "${started[i]}" != "$1" ] || unset 'started[i]'
    done
}

stop_started() {
    local pids=("${started[@]}") i group
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        group=${pids[i]}
        kill -TERM -- "-$group" 2>/dev/null || continue
        wait_until 50 group_gone "$group" || kill -KILL -- "-$group" 2>/dev/null || true
        wait "$group" 2>/dev/null || true
    done
    started=()
}

own_display() {
    local fd_file=$scratch/display-number
    : >"$fd_file"
    start Xvfb -displayfd 9 -screen 0 "${1:-1024x768x24}" -nolisten tcp 9>"$fd_file" \
        >"$scratch/xvfb.log" 2>&1
    wait_until 300 grep -q '^[0-9]' "$fd_file" || fail "Xvfb did not start: $(tail -n 3 "$scratch/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$fd_file")"
}

finish() {
    local code=$?
    if [ "$code" -ne 0 ] && declare -F on_failure >/dev/null; then
        on_failure || true
    fi
    stop_started
    rm -rf "$scratch"
    exit "$code"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP
