# A Wayland desktop for the tests: weston on its X11 backend inside a private Xvfb, optionally
# with Xwayland, and a private runtime directory. Sourced by the test scripts after
# tests/processes.sh, whose clean-up stops it when the script ends.
#
# After start_session [--xwayland]:
#   VIRTUAL_SCREEN   the Xvfb display (xdotool and import act on weston's window there)
#   WAYLAND_SOCKET_NAME  weston's socket in XDG_RUNTIME_DIR
#   XWAYLAND_DISPLAY the X display of Xwayland (with --xwayland)
# weston's output is 1200x850 at the top left of the Xvfb screen, so its coordinates and the
# virtual screen's are the same.

OUTPUT_WIDTH=1200
OUTPUT_HEIGHT=850
# weston's panel along the top of the output.
PANEL_HEIGHT=32

start_session() {
    local xwayland=
    [ "${1:-}" = --xwayland ] && xwayland=--xwayland
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    # Xvfb picks a free display and writes its number.
    start Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1
    wait_until 200 grep -q '^[0-9]' "$scratch/display" || fail "Xvfb did not start"
    VIRTUAL_SCREEN=:$(head -n 1 "$scratch/display")

    WAYLAND_SOCKET_NAME=tavelnor-test-$$
    DISPLAY=$VIRTUAL_SCREEN start weston --backend=x11-backend.so --socket="$WAYLAND_SOCKET_NAME" \
        --width=$OUTPUT_WIDTH --height=$OUTPUT_HEIGHT --idle-time=0 $xwayland \
        >"$scratch/weston.log" 2>&1
    wait_until 200 test -S "$XDG_RUNTIME_DIR/$WAYLAND_SOCKET_NAME" || fail "weston did not start"
    if [ -n "$xwayland" ]; then
        wait_until 100 grep -q 'xserver listening on display :[0-9]' "$scratch/weston.log" ||
            fail "weston started no Xwayland"
        XWAYLAND_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' \
            "$scratch/weston.log" | head -n 1)
    fi
    # The shell's panel and background come up after the socket.
    sleep 1
}

# Puts weston's pointer at X Y. weston's X11 backend follows the pointer only after it has
# entered weston's window, and the Xvfb pointer starts inside it, so it first leaves (to the
# strip of the screen outside weston's output) and comes back; a click would otherwise land
# where weston last saw the pointer (the panel's terminal launcher at the top left).
pointer_to() {
    DISPLAY=$VIRTUAL_SCREEN xdotool mousemove $((OUTPUT_WIDTH + 20)) $((OUTPUT_HEIGHT + 20)) sleep 0.2 \
        mousemove "$1" "$2" sleep 0.2
}

# The bounding box of the dark window on weston's light background, as "WxH+X+Y".
window_box() {
    # weston draws the pointer into its output: out of the way, over the panel.
    pointer_to $((OUTPUT_WIDTH / 2)) $((PANEL_HEIGHT / 4))
    DISPLAY=$VIRTUAL_SCREEN import -window root "$scratch/screen.png"
    convert "$scratch/screen.png" \
        -crop "${OUTPUT_WIDTH}x$((OUTPUT_HEIGHT - PANEL_HEIGHT))+0+$PANEL_HEIGHT" +repage \
        -colorspace gray -threshold 25% -trim -format '%wx%h%X%Y' info: 2>/dev/null |
        awk -v top=$PANEL_HEIGHT -F'[x+]' '{ printf "%sx%s+%d+%d\n", $1, $2, $3, $4 + top }'
}
