#!/usr/bin/env bash
# program_test.sh PROJECT1_EXE RELEASE UPDATE_ADDRESS: the real Project1.exe under Wine, on
# Xvfb, in a fresh prefix, as a Windows user meets it:
#   - its window has the caption Tavelnor<release> and a client area of 506 x 507, as the
#     X server reports them; Enter at start (on 退出) ends it with exit code 0;
#   - a double-click on the letter box, b, Enter gives the plate's line, read as a user copies
#     it: Ctrl+A, Ctrl+C in the results box, and the clipboard (Wine shares X's);
#   - 青岛 pasted into the place box (typing Chinese through xdotool is unreliable under Wine),
#     then Enter there, after both boxes changed, runs the place query: the two 青岛 lines;
#   - 软件更新 hands the update address to the shell, which Wine passes on to xdg-open: a
#     stand-in catches it;
#   - the About page shows its text whole, its third line below the label's designed box,
#     which Wine's taller face needs; 退出 ends the program with 0.
set -euo pipefail
exe=$1 release=$2 update_address=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../processes.sh
source "$here/../processes.sh"
[ -n "${DISPLAY:-}" ] || own_display
# shellcheck source=wine.sh
source "$here/wine.sh"
on_failure() {
    tail -n 40 "$wine_log"
    # Bounded: Wine has ended by now, and import waits for a window that has gone.
    [ -z "${window:-}" ] || timeout 10 import -window "$window" "$scratch/../wine-program-failure.png" 2>/dev/null || true
}
[ -f "$exe" ] || fail "no $exe"

# Wine's shell opens web addresses with xdg-open: this one writes them down instead.
mkdir "$scratch/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$scratch" >"$scratch/bin/xdg-open"
chmod +x "$scratch/bin/xdg-open"
export PATH=$scratch/bin:$PATH

wine_fresh_prefix
title="Tavelnor$release"

open_window() {
    wine_start "$exe"
    pid=$started_pid
    wine_window "^${title//./\\.}\$" ||
        fail "no visible window named $title"
    xdotool windowfocus --sync "$window"
    sleep 1
}

# A click (or two) at a point of the form, in its own coordinates.
click() {
    xdotool mousemove --sync --window "$window" "$1" "$2" click --repeat "${3:-1}" --delay 80 1
    sleep 0.3
}

clipboard() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r'; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
# Something other than TEXT, and not empty.
clipboard_is_not() {
    local text
    text=$(clipboard)
    [ -n "$text" ] && [ "$text" != "$1" ]
}

# Puts TEXT on the X clipboard, and waits until it is there.
to_clipboard() {
    printf '%s' "$1" >"$scratch/clip"
    start xclip -quiet -selection clipboard -i "$scratch/clip" >/dev/null 2>&1
    wait_until 100 clipboard_is "$1" || fail "xclip did not take the clipboard"
}

# The results box's text, as a user copies it out, into $answer: once Wine has taken the
# clipboard from the marker put there first, however long a busy machine makes that take.
results() {
    local marker="(not copied yet)"
    to_clipboard "$marker"
    click 250 "$((page_top + 250))"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    wait_until 200 clipboard_is_not "$marker" || fail "the results box's text never reached the clipboard"
    answer=$(clipboard)
}

# --- Start, caption, size, Enter on 退出 -----------------------------------------------------
open_window
name=$(xdotool getwindowname "$window")
[ "$name" = "$title" ] || fail "caption is $name"
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = 506x507 ] || fail "client area is $geometry"
xdotool key --clearmodifiers Return
await_exit "$pid" 300 || fail "still running after Enter on 退出"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Enter on 退出"
echo "caption $name, client area $geometry, Enter at start: exit code 0"

# --- The queries ----------------------------------------------------------------------------
open_window
# The pages start below the tab bar, 26 pixels down under Wine (measured: its face makes the
# bar taller than on Linux); the controls sit where the form places them.
page_top=${TAVELNOR_PAGE_TOP:-26}
click 181 "$((page_top + 45))" 2
xdotool key --clearmodifiers b Return
results
[ "$answer" = "京B北京市（京）北京市" ] || fail "plate query answered: $answer"
echo "plate query: $answer"

to_clipboard '青岛'
click 152 "$((page_top + 78))" 2
xdotool key --clearmodifiers ctrl+v Return
results
expected=$'鲁B山东省（鲁）青岛市\n鲁U山东省（鲁）青岛市增补'
[ "$answer" = "$expected" ] || fail "place query answered: $answer"
echo "place query after both boxes changed: $(tr '\n' ' ' <<<"$answer")"

# --- 软件更新 --------------------------------------------------------------------------------
click 354 466
wait_until 200 test -s "$scratch/opened" || fail "no address reached the shell"
opened=$(cat "$scratch/opened")
[ "$opened" = "$update_address" ] || fail "the shell got $opened"
echo "软件更新 opened $opened"

# --- About ----------------------------------------------------------------------------------
# From 软件更新, which has the focus now, Tab to the tab bar and Right to 关于.
xdotool key --clearmodifiers Tab Right
# Light text on the dark page: a band of it has ink where light and dark pixels are both there.
ink() {
    convert "$scratch/about.png" -crop "$1" -colorspace gray \
        -format '%[fx:minima.intensity < 0.5 && maxima.intensity > 0.5 ? 1 : 0]' info:
}
# The label is designed at 168,128 on the page, 126 x 39: three lines of 宋体. The About page is
# on the screen once there is text in that box and none left of it, where the query page shows
# its results.
about_shown() {
    import -window "$window" "$scratch/about.png" 2>/dev/null &&
        [ "$(ink "126x39+168+$((page_top + 128))")" = 1 ] &&
        [ "$(ink "126x39+20+$((page_top + 128))")" = 0 ]
}
wait_until 50 about_shown || fail "no About page with its text in the label's place"
# Wine's face is taller, so the third line (我为人人 人人为我) reaches below the designed box;
# the label grows to hold it. Cut at 39, nothing would show below the box.
[ "$(ink "126x6+168+$((page_top + 128 + 39))")" = 1 ] ||
    fail "the About text's third line is cut off at the label's designed 39 pixels"

click 444 466
await_exit "$pid" 300 || fail "still running after 退出"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after 退出"
echo "PASS: Project1.exe under Wine"
