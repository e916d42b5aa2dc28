#!/usr/bin/env bash
# The real program on a Wayland desktop (weston nested in Xvfb, driven with xdotool), and
# without any usable display.
# Usage: program_test.sh PROGRAM RELEASE QT_PLATFORM_PLUGINS xwayland|wayland|no-display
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
release=$2
platform_plugins=$3
mode=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../processes.sh
source "$here/../processes.sh"
# shellcheck source=session.sh
source "$here/session.sh"

app_log=
on_failure() {
    if [ -n "$app_log" ]; then
        grep -v '^\[' "$app_log" | tail -n 20 || true
    else
        tail -n 20 "$scratch/weston.log" 2>/dev/null || true
    fi
}
# Only what each case sets reaches the program; no core files from the abort checked below.
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE QT_PLUGIN_PATH
unset QT_QPA_PLATFORM_PLUGIN_PATH
ulimit -c 0

no_display_line='Tavelnor needs a display: neither an X display (DISPLAY) nor a Wayland display (WAYLAND_DISPLAY) can be reached. Start it in a desktop session, or on a virtual X server: xvfb-run -a Project1 (package xvfb).'
no_plugin_line="Tavelnor found a Wayland display but no X display, and Qt's Wayland plugin is not installed: install qt6-wayland, or run it where Xwayland is available."

# expect_refusal LINE PROGRAM [VAR=value...]: the program prints LINE alone and exits with 1
# (a program that keeps running ends after 30 s with 124).
expect_refusal() {
    local line=$1 binary=$2 out code
    shift 2
    out=$(timeout 30 env "$@" "$binary" 2>&1) && code=0 || code=$?
    [ "$code" -eq 1 ] || fail "exit code $code, not 1, with $*: $out"
    [ "$out" = "$line" ] || fail "with $*, the program said: $out"
}

# start_program [VAR=value...]: the program in the background, its output in app_log.
start_program() {
    app_log=$scratch/program-$RANDOM.log
    start env "$@" "$program" >"$app_log" 2>&1
    app_pid=$started_pid
}

# Enter goes to 退出, which has the focus from the start: the program ends with 0.
press_enter_expect_exit() {
    DISPLAY=$VIRTUAL_SCREEN xdotool key --clearmodifiers Return
    await_exit "$app_pid" || fail "still running after Enter on 退出"
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Enter"
}

alive() { running "$app_pid" || fail "the program died: $(grep -v '^\[' "$app_log" | tail -n 3)"; }

case $mode in
no-display)
    mkdir -m 700 "$scratch/runtime"
    expect_refusal "$no_display_line" "$program"
    # Both named, neither there: an X display nobody serves and a missing Wayland socket.
    n=99
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    expect_refusal "$no_display_line" "$program" DISPLAY=":$n" WAYLAND_DISPLAY=wayland-none \
        XDG_RUNTIME_DIR="$scratch/runtime"
    echo "PASS: without X or Wayland, one line and exit code 1"
    ;;

xwayland)
    start_session --xwayland
    start_program DISPLAY="$XWAYLAND_DISPLAY" WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" \
        XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=client
    export DISPLAY=$XWAYLAND_DISPLAY
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tavelnor${release//./\\.}\$" |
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
    start xev -id "$window" -event structure >"$scratch/xev.log" 2>&1
    sleep 0.3
    # A busy machine can make two clicks of one double click: then once more.
    enlarged() {
        grep -o 'width [0-9]*, height [0-9]*' "$scratch/xev.log" | grep -qv 'width 506, height 507'
    }
    for _ in 1 2 3; do
        pointer_to $((left + 100)) $((top - 14))
        DISPLAY=$VIRTUAL_SCREEN xdotool click --repeat 2 --delay 80 1
        wait_until 30 enlarged && break
    done
    at_fixed_size() {
        size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
        [ "$size" = 506x507 ]
    }
    wait_until 50 at_fixed_size || true
    alive
    enlarged || fail "weston did not maximise the window, so nothing was tried: $(cat "$scratch/xev.log")"
    [ "$size" = 506x507 ] || fail "after the maximise the window is $size"
    press_enter_expect_exit

    # The user's choice wins: Qt's Wayland plugin although Xwayland is there.
    start_program QT_QPA_PLATFORM=wayland DISPLAY="$XWAYLAND_DISPLAY" \
        WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" WAYLAND_DEBUG=client
    wait_until 300 grep -q 'xdg_toplevel@[0-9]*\.configure' "$app_log" ||
        fail "QT_QPA_PLATFORM=wayland was not followed"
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
    cp "$scratch/screen.png" "$PWD/wayland-before-maximise.png" 2>/dev/null || true
    read -r x y < <(awk -F'[x+]' '{ print $3, $4 }' <<<"$box")
    # The maximise button: 18 pixels wide, the second from the right edge, 8 from it.
    # A click that weston delivers before the window takes the pointer is lost: then again.
    for _ in 1 2 3; do
        pointer_to $((x + 512 - 8 - 18 - 5 - 9)) $((y + 15))
        DISPLAY=$VIRTUAL_SCREEN xdotool click 1
        wait_until 30 grep -q 'set_maximized()' "$app_log" && break
    done
    # Until the window has asked to be normal again at its size, or the program has ended.
    normal_again() {
        not_running "$app_pid" ||
            awk '/unset_maximized/ { u = 1 } u && /set_max_size\(506, 507\)/ { f = 1 } END { exit !f }' "$app_log"
    }
    wait_until 100 normal_again || true
    sleep 0.5
    alive
    grep -q 'Protocol error' "$app_log" && fail "protocol error"
    grep -q 'xdg_toplevel@[0-9]*\.set_maximized()' "$app_log" || fail "the click asked for no maximise"
    grep -q 'xdg_toplevel@[0-9]*\.configure([1-9][0-9]*, [1-9][0-9]*, array\[[1-9]' "$app_log" ||
        fail "the compositor never configured the maximised size"
    grep -q 'unset_maximized' "$app_log" || fail "the window did not ask to be normal again"
    after=$(window_box)
    cp "$scratch/screen.png" "$PWD/wayland-after-maximise.png" 2>/dev/null || true
    [ "$after" = "$box" ] || fail "the window was $box before the maximise and is $after after it"
    press_enter_expect_exit

    # Qt finding no Wayland plugin: a copy of the program whose qt.conf points Qt at a plugin
    # folder without it; Qt looks next to the program first.
    app=$scratch/app
    mkdir -p "$app/plugins/platforms"
    cp "$program" "$app/"
    for plugin in "$platform_plugins"/*.so; do
        [[ $(basename "$plugin") == *wayland* ]] || ln -s "$plugin" "$app/plugins/platforms/"
    done
    printf '[Paths]\nPlugins=%s\n' "$app/plugins" >"$app/qt.conf"
    copy=$app/$(basename "$program")
    expect_refusal "$no_plugin_line" "$copy" WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME"
    # Qt itself finds no Wayland plugin there either.
    out=$(timeout 30 env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" "$copy" 2>&1) &&
        fail "the copy ran on Wayland: $out"
    grep -q 'Could not find the Qt platform plugin "wayland"' <<<"$out" ||
        fail "Qt found a Wayland plugin for the copy: $out"
    echo "PASS: on Wayland alone the window survives a maximise at its size and exits 0; without the plugin, one line and exit code 1"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
