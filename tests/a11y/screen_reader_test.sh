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
# shellcheck source=../processes.sh
source "$here/../processes.sh"
on_failure() {
    echo "--- services' output"
    cat "$scratch/services.log" 2>/dev/null || true
}

# Nothing from the caller's desktop may leak in.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY QT_IM_MODULE
export XDG_RUNTIME_DIR=$scratch/runtime HOME=$scratch/home
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

start Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$scratch/display" 2>>"$scratch/services.log"
wait_until 100 test -s "$scratch/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$scratch/display")"

start dbus-daemon --session --nofork --address="unix:path=$scratch/session-bus" --print-address=6 \
    6>"$scratch/session-bus-address" 2>>"$scratch/services.log"
wait_until 100 test -s "$scratch/session-bus-address" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$scratch/session-bus-address")
export DBUS_SESSION_BUS_ADDRESS

# The launcher starts the accessibility bus, which starts the registry when first asked.
start "$launcher" --launch-immediately >>"$scratch/services.log" 2>&1
a11y_bus_answers() {
    [ -n "$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')" ]
}
wait_until 100 a11y_bus_answers || fail "the accessibility bus did not start"

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
start "$program"
program_pid=$started_pid
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tavelnor' | head -n 1) ||
    fail "no visible program window"
xdotool windowfocus --sync "$window"

# In the background, so that a signal to this script is handled at once, not after the client.
client=0
start timeout 150 "$python" "$here/screen_reader_client.py" --about "$about"
wait "$started_pid" || client=$?

# 退出 was pressed through AT-SPI: the program ends by itself, with 0.
await_exit "$program_pid" || fail "the program is still running after 退出"
[ "$client" -eq 0 ] || fail "the screen reader's checks failed"
[ "$exit_code" -eq 0 ] || fail "the program exited with $exit_code"
echo "PASS: names, labels, About text, answer and focus as a screen reader reads them"
