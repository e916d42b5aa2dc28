#!/usr/bin/env bash
# The real program on a real X server: it starts, its window carries the exact caption and
# fixed size and asks for a dark frame, the keyboard focus starts on 退出 so Enter ends it, and
# it exits with 0.
# With --queries it first runs a plate query (京, A typed into the letter box, Enter) and a place
# query (青岛 pasted into the place box, Enter) from the keyboard, and reads each answer from
# the results box (Ctrl+A, Ctrl+C, the clipboard) before the next, so that a sanitizer build of
# the program checks a whole session, exit included.
# Usage: program_test.sh PROGRAM RELEASE [--queries]
#   (starts a private X server when there is no display)
set -euo pipefail
program=$1
release=$2
queries=${3:-}
# shellcheck source=../processes.sh
source "$(dirname "$0")/../processes.sh"
[ -n "${DISPLAY:-}" ] || own_display
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
export QT_QPA_PLATFORM=xcb
title="Tavelnor$release"

start "$program"
pid=$started_pid
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -n 1) ||
    fail "no visible window named $title"

name=$(xprop -id "$window" WM_NAME | sed 's/^WM_NAME([A-Z_]*) = //')
[ "$name" = "\"$title\"" ] || fail "WM_NAME is $name"
net_name=$(xprop -id "$window" _NET_WM_NAME | sed 's/^_NET_WM_NAME([A-Z_0-9]*) = //')
[ "$net_name" = "\"$title\"" ] || fail "_NET_WM_NAME is $net_name"
xprop -id "$window" WM_CLASS | grep -q '"Tavelnor"' || fail "WM_CLASS does not name Tavelnor"

geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "506x507" ] || fail "client area is $geometry"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 506 by 507' <<<"$hints" || fail "no fixed minimum size: $hints"
grep -q 'maximum size: 506 by 507' <<<"$hints" || fail "no fixed maximum size: $hints"
# The style is dark, so GNOME's window manager (and others that read this) draws a dark frame.
variant=$(xprop -id "$window" _GTK_THEME_VARIANT)
[ "$variant" = '_GTK_THEME_VARIANT(UTF8_STRING) = "dark"' ] || fail "frame variant: $variant"

xdotool windowfocus --sync "$window"
sleep 0.3
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
clipboard_is_not() {
    local text
    text=$(clipboard)
    [ -n "$text" ] && [ "$text" != "$1" ]
}
# Puts TEXT on the clipboard, and waits until it is there.
to_clipboard() {
    printf '%s' "$1" >"$scratch/clip"
    start xclip -quiet -selection clipboard -i "$scratch/clip" >/dev/null 2>&1
    wait_until 100 clipboard_is "$1" || fail "xclip did not take the clipboard"
}
# The results box's text, as a user copies it out (the focus on the box), into $answer: once
# the program has taken the clipboard from the marker put there first.
results() {
    local marker="(not copied yet)"
    to_clipboard "$marker"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    wait_until 100 clipboard_is_not "$marker" || fail "the results box's text never reached the clipboard"
    answer=$(clipboard)
}
if [ "$queries" = --queries ]; then
    # 退出 → 软件更新 → tab bar → chooser (京) → 查询 → the letter box: A, and Enter presses
    # 查询; then the place box, the second 查询 and the results box.
    xdotool key --clearmodifiers --delay 50 Tab Tab Tab Tab Tab
    xdotool type --delay 50 A
    xdotool key --clearmodifiers --delay 50 Return Tab Tab Tab
    results
    [ "$answer" = "京A北京市（京）北京市" ] || fail "京 and A answered: $answer"
    # Back to the place box: 青岛 pasted (xdotool types no Chinese reliably), Enter; then the
    # second 查询 and the results box.
    to_clipboard "青岛"
    xdotool key --clearmodifiers --delay 50 shift+Tab shift+Tab ctrl+v Return Tab Tab
    results
    [ "$answer" = $'鲁B山东省（鲁）青岛市\n鲁U山东省（鲁）青岛市增补' ] || fail "青岛 answered: $answer"
    # From the results box on to 退出.
    xdotool key --clearmodifiers Tab
    sleep 0.3
fi
# Enter on 退出, which has the focus: the program ends with 0.
xdotool key --clearmodifiers Return
await_exit "$pid" || fail "still running after Enter on 退出"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
echo "PASS: caption, size, dark frame, focus and exit code on X11${queries:+ after both queries, each answered}"
