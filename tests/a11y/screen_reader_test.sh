#!/usr/bin/env bash
# The real program as a screen reader meets it: its own X server, its own session bus and
# accessibility bus (at-spi2-core's launcher and registry), the program with Qt's AT-SPI bridge
# on, and a pyatspi client (screen_reader_client.py) that walks the live tree and types at
# the keyboard. The client ends the program with 退出; the program must then exit with 0.
# Everything started here is stopped on exit, also on failure.
# Usage: screen_reader_test.sh PROGRAM PYTHON AT_SPI_BUS_LAUNCHER ABOUT_TEXT
set -euo pipefail
program=$1
python=$2
launcher=$3
about=$4
here=$(cd "$(dirname "$0")" && pwd)

tmp=$(mktemp -d)
groups=() # process groups started here, each in a session of its own
program_pid=

stop_all() {
    local g
    for g in "${groups[@]}"; do kill -TERM -- "-$g" 2>/dev/null || true; done
    for _ in $(seq 30); do
        local alive=0
        for g in "${groups[@]}"; do kill -0 -- "-$g" 2>/dev/null && alive=1; done
        [ "$alive" -eq 0 ] && break
        sleep 0.1
    done
    for g in "${groups[@]}"; do kill -KILL -- "-$g" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
cleanup() {
    local code=$?
    stop_all
    if [ "$code" -ne 0 ]; then
        echo "--- services' output"
        cat "$tmp/services.log" 2>/dev/null || true
    fi
    rm -rf "$tmp"
    exit "$code"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() { echo "FAIL: $*"; exit 1; }

# Starts a command in a new session (its pid is its process group) and notes the group.
start() {
    setsid "$@" &
    groups+=("$!")
}

wait_for_file() {
    for _ in $(seq 100); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Nothing from the caller's desktop may leak in.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY QT_IM_MODULE
export XDG_RUNTIME_DIR=$tmp/runtime HOME=$tmp/home
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

start Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$tmp/display" 2>>"$tmp/services.log"
wait_for_file "$tmp/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"

start dbus-daemon --session --nofork --address="unix:path=$tmp/session-bus" --print-address=6 \
    6>"$tmp/session-bus-address" 2>>"$tmp/services.log"
wait_for_file "$tmp/session-bus-address" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$tmp/session-bus-address")
export DBUS_SESSION_BUS_ADDRESS

# The launcher starts the accessibility bus, which starts the registry when first asked.
start "$launcher" --launch-immediately >>"$tmp/services.log" 2>&1
for _ in $(seq 100); do
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') || true
    [ -n "${address:-}" ] && break
    sleep 0.1
done
[ -n "${address:-}" ] || fail "the accessibility bus did not start"

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
start "$program"
program_pid=${groups[-1]}
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tavelnor' | head -n 1) ||
    fail "no visible program window"
xdotool windowfocus --sync "$window"

# In the background, so that a signal to this script is handled at once, not after the client.
client=0
start timeout 150 "$python" "$here/screen_reader_client.py" --about "$about"
wait "${groups[-1]}" || client=$?

# 退出 was pressed through AT-SPI: the program ends by itself, with 0.
for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program is still running after 退出"
wait "$program_pid" && code=0 || code=$?
[ "$client" -eq 0 ] || fail "the screen reader's checks failed"
[ "$code" -eq 0 ] || fail "the program exited with $code"
echo "PASS: names, labels, About text, answer and focus as a screen reader reads them"
