#!/usr/bin/env bash
# The real program on a Wayland desktop (weston nested in Xvfb, driven with xdotool), and
# without any usable display.
# Usage: program_test.sh PROGRAM QT_PLATFORM_PLUGINS xwayland|wayland|no-display
#   (QT_PLATFORM_PLUGINS: the folder of the installed Qt's platform plugins)
#   xwayland    weston with Xwayland, Qt's Wayland plugin installed: left to itself the
#               program runs on X, asks to be centred, keeps its size when weston maximises
#               it, and Enter ends it with 0; with QT_QPA_PLATFORM=wayland it runs on Wayland.
#   wayland     weston alone: the program runs on Wayland, a click on the maximise button of
#               Qt's title bar leaves it alive and at its size, Enter ends it with 0; a Qt that
#               finds no Wayland plugin gets one line and exit code 1 instead of an abort.
#   no-display  neither X nor Wayland: one line and exit code 1.
set -euo pipefail
program=$1
platform_plugins=$2
mode=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=session.sh
source "$here/session.sh"

app_pid=
cleanup() {
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
    stop_session
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() {
    echo "FAIL: $*"
    [ -z "${app_log:-}" ] || grep -v '^\[' "$app_log" | tail -n 20 || true
    exit 1
}
# Only what each case sets reaches the program; no core files from the abort checked below.
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE QT_PLUGIN_PATH
unset QT_QPA_PLATFORM_PLUGIN_PATH
ulimit -c 0

no_display_line='Tavelnor needs a display: neither an X display (DISPLAY) nor a Wayland display (WAYLAND_DISPLAY) can be reached. Start it in a desktop session, or on a virtual X server: xvfb-run -a Project1 (package xvfb).'
no_plugin_line="Tavelnor found a Wayland display but no X display, and Qt's Wayland plugin is not installed: install qt6-wayland, or run it where Xwayland is available."

# expect_refusal LINE PROGRAM [VAR=value...]: the program prints LINE alone and exits with 1.
expect_refusal() {
    local line=$1 binary=$2 out code
    shift 2
    out=$(env "$@" "$binary" 2>&1) && code=0 || code=$?
    [ "$code" -eq 1 ] || fail "exit code $code, not 1, with $*: $out"
    [ "$out" = "$line" ] || fail "with $*, the program said: $out"
}

# start_program [VAR=value...]: the program in the background, its output in app_log.
start_program() {
    app_log=$session_dir/program-$RANDOM.log
    env "$@" "$program" >"$app_log" 2>&1 &
    app_pid=$!
}

# Enter goes to 退出, which has the focus from the start: the program ends with 0.
press_enter_expect_exit() {
    DISPLAY=$VIRTUAL_SCREEN xdotool key --clearmodifiers Return
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "still running after Enter on 退出"
    local code
    wait "$app_pid" && code=0 || code=$?
    app_pid=
    [ "$code" -eq 0 ] || fail "exit code $code after Enter"
}

alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program died: $(grep -v '^\[' "$app_log" | tail -n 3)"; }

case $mode in
no-display)
    session_dir=$(mktemp -d)
    mkdir -m 700 "$session_dir/runtime"
    expect_refusal "$no_display_line" "$program"
    # Both named, neither there: an X display nobody serves and a missing Wayland socket.
    n=99
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    expect_refusal "$no_display_line" "$program" DISPLAY=":$n" WAYLAND_DISPLAY=wayland-none \
        XDG_RUNTIME_DIR="$session_dir/runtime"
    echo "PASS: without X or Wayland, one line and exit code 1"
    ;;

xwayland)
    start_session --xwayland
    start_program DISPLAY="$XWAYLAND_DISPLAY" WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" \
        XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=client
    export DISPLAY=$XWAYLAND_DISPLAY
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tavelnor1\.0\.20140808$' |
        head -n 1) || fail "no window on Xwayland"
    grep -q 'xdg_wm_base' "$app_log" && fail "it went to Wayland although Xwayland is there"
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    # Centred on the output as far as the program decides (weston's X window manager
    # places X windows itself, so the position it gets is not checked).
    grep -q "user specified location: $(((OUTPUT_WIDTH - 506) / 2)), $(((OUTPUT_HEIGHT - 507) / 2))" \
        <<<"$hints" || fail "not placed in the centre: $hints"
    grep -q 'minimum size: 506 by 507' <<<"$hints" || fail "no fixed minimum size: $hints"
    grep -q 'maximum size: 506 by 507' <<<"$hints" || fail "no fixed maximum size: $hints"

    # A double click on the title bar weston draws maximises the window despite its hints.
    read -r left top < <(xwininfo -id "$window" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    xev -id "$window" -event structure >"$session_dir/xev.log" 2>&1 &
    session_pids+=($!)
    sleep 0.3
    # A busy machine can make two clicks of one double click: then once more.
    enlarged() {
        grep -o 'width [0-9]*, height [0-9]*' "$session_dir/xev.log" | grep -qv 'width 506, height 507'
    }
    for _ in 1 2 3; do
        pointer_to $((left + 100)) $((top - 14))
        DISPLAY=$VIRTUAL_SCREEN xdotool click --repeat 2 --delay 80 1
        for _ in $(seq 30); do
            sleep 0.1
            enlarged && break
        done
        enlarged && break
    done
    size=
    for _ in $(seq 50); do
        size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
        [ "$size" = 506x507 ] && break
        sleep 0.1
    done
    alive
    enlarged || fail "weston did not maximise the window, so nothing was tried: $(cat "$session_dir/xev.log")"
    [ "$size" = 506x507 ] || fail "after the maximise the window is $size"
    press_enter_expect_exit

    # The user's choice wins: Qt's Wayland plugin although Xwayland is there.
    start_program QT_QPA_PLATFORM=wayland DISPLAY="$XWAYLAND_DISPLAY" \
        WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" WAYLAND_DEBUG=client
    for _ in $(seq 300); do
        grep -q 'xdg_toplevel@[0-9]*\.configure' "$app_log" && break
        sleep 0.1
    done
    grep -q 'xdg_toplevel@[0-9]*\.configure' "$app_log" || fail "QT_QPA_PLATFORM=wayland was not followed"
    sleep 0.5
    alive
    press_enter_expect_exit
    echo "PASS: with Xwayland the program runs on X, asks for the centre, keeps its size when maximised and exits 0; QT_QPA_PLATFORM=wayland is followed"
    ;;

wayland)
    start_session
    start_program WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" XDG_SESSION_TYPE=wayland \
        WAYLAND_DEBUG=client
    box=
    for _ in $(seq 60); do
        sleep 0.5
        box=$(window_box)
        [[ $box == 512x540+* ]] && break
    done
    # 506x507 and the 3 + 3 by 30 + 3 pixels of Qt's title bar and border.
    [[ $box == 512x540+* ]] || fail "no 512x540 window on the screen: $box"
    alive
    cp "$session_dir/screen.png" "$PWD/wayland-before-maximise.png" 2>/dev/null || true
    read -r x y < <(awk -F'[x+]' '{ print $3, $4 }' <<<"$box")
    # The maximise button: 18 pixels wide, the second from the right edge, 8 from it.
    # A click that weston delivers before the window takes the pointer is lost: then again.
    for _ in 1 2 3; do
        pointer_to $((x + 512 - 8 - 18 - 5 - 9)) $((y + 15))
        DISPLAY=$VIRTUAL_SCREEN xdotool click 1
        for _ in $(seq 30); do
            sleep 0.1
            grep -q 'set_maximized()' "$app_log" && break
        done
        grep -q 'set_maximized()' "$app_log" && break
    done
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        grep -q 'unset_maximized' "$app_log" && grep -A1000 'unset_maximized' "$app_log" |
            grep -q 'set_max_size(506, 507)' && break
        sleep 0.1
    done
    sleep 0.5
    alive
    grep -q 'Protocol error' "$app_log" && fail "protocol error"
    grep -q 'xdg_toplevel@[0-9]*\.set_maximized()' "$app_log" || fail "the click asked for no maximise"
    grep -q 'xdg_toplevel@[0-9]*\.configure([1-9][0-9]*, [1-9][0-9]*, array\[[1-9]' "$app_log" ||
        fail "the compositor never configured the maximised size"
    grep -q 'unset_maximized' "$app_log" || fail "the window did not ask to be normal again"
    after=$(window_box)
    cp "$session_dir/screen.png" "$PWD/wayland-after-maximise.png" 2>/dev/null || true
    [ "$after" = "$box" ] || fail "the window was $box before the maximise and is $after after it"
    press_enter_expect_exit

    # Qt finding no Wayland plugin: a copy of the program whose qt.conf points Qt at a plugin
    # folder without it; Qt looks next to the program first.
    app=$session_dir/app
    mkdir -p "$app/plugins/platforms"
    cp "$program" "$app/"
    for plugin in "$platform_plugins"/*.so; do
        [[ $(basename "$plugin") == *wayland* ]] || ln -s "$plugin" "$app/plugins/platforms/"
    done
    printf '[Paths]\nPlugins=%s\n' "$app/plugins" >"$app/qt.conf"
    copy=$app/$(basename "$program")
    expect_refusal "$no_plugin_line" "$copy" WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME"
    # Qt itself finds no Wayland plugin there either.
    out=$(env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" "$copy" 2>&1) &&
        fail "the copy ran on Wayland: $out"
    grep -q 'Could not find the Qt platform plugin "wayland"' <<<"$out" ||
        fail "Qt found a Wayland plugin for the copy: $out"
    echo "PASS: on Wayland alone the window survives a maximise at its size and exits 0; without the plugin, one line and exit code 1"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
