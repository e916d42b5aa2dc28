#!/usr/bin/env bash
# frame_test.sh PROJECT1_EXE: the frame of the real Project1.exe under Wine, on Xvfb, in a fresh
# prefix, checked from outside:
#   - the title bar is asked to be dark: with a stand-in dwmapi.dll beside the program (loaded
#     before Wine's own), which writes down what the window sends, the last call for the DWM
#     attribute "use immersive dark mode" (20) sets TRUE, after Qt's own FALSE in the log's
#     order (the system is in light mode); it stays TRUE after the user's light/dark setting is
#     switched to dark, and back in light mode, which makes Qt set FALSE once more (a broadcast
#     alone would not), our TRUE again comes after Qt's FALSE;
#   - the frame is fixed: the X window's size hints hold it at 506 x 507, and the window-manager
#     functions Wine sets (_MOTIF_WM_HINTS) allow neither resizing nor maximising.
# Wine itself draws no dark title bar; what a Windows user sees is in docs/platforms.md.
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../processes.sh
source "$here/../processes.sh"
[ -n "${DISPLAY:-}" ] || own_display
# shellcheck source=wine.sh
source "$here/wine.sh"
on_failure() {
    echo "--- DWM calls:"
    cat "$scratch/dwm.log" 2>/dev/null || true
    tail -n 40 "$wine_log"
}
[ -f "$exe" ] || fail "no $exe"

# The stand-in sits beside a copy of the program, where Windows looks for a DLL first.
cxx=${TAVELNOR_MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
mkdir "$scratch/app"
cp "$exe" "$scratch/app/Project1.exe"
"$cxx" -std=c++17 -O2 -Wall -Wextra -Werror -shared -static -o "$scratch/app/dwmapi.dll" "$here/dwmapi_standin.cpp"
"$cxx" -std=c++17 -O2 -Wall -Wextra -Werror -municode -static -o "$scratch/colour_scheme.exe" "$here/colour_scheme.cpp"

wine_fresh_prefix
# Light mode, stated: Qt then sets FALSE itself.
"$wine" "$scratch/colour_scheme.exe" light >>"$wine_log" 2>&1 || fail "could not set light mode"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;dwmapi=n,b"
log=$scratch/dwm.log
TAVELNOR_DWM_LOG=$(winepath_of "$log")
export TAVELNOR_DWM_LOG

wine_start "$scratch/app/Project1.exe"
pid=$started_pid
wine_window '^Tavelnor' ||
    fail "no visible window named Tavelnor…"

# The values the calls for attribute 20 set after line FROM of the log, in order ("0 1 0 1").
sets_after() { awk -v from="$1" 'NR > from && $1 == "set" && $3 == 20 { printf "%s%s", sep, $4; sep = " " }' "$log"; }
# Whether, after line FROM, Qt's FALSE came and then our TRUE, the last call of all: in the
# log's order, so that a FALSE of Qt's arriving after our TRUE fails (waited for, it never
# turns into the order asked for).
false_then_true() { [[ " $(sets_after "$1") " =~ \ 0\ (.*\ )?1\ $ ]]; }
# Whether, after line FROM, our TRUE came and was the last call of all.
ends_true() { [[ " $(sets_after "$1") " =~ \ 1\ $ ]]; }

# --- The title bar at start ----------------------------------------------------------------
[ -s "$log" ] || fail "the stand-in dwmapi.dll was not loaded (no calls written down)"
wait_until 100 false_then_true 0 ||
    fail "at start the calls for attribute 20 set $(sets_after 0), not Qt's FALSE (0) and then our TRUE (1) last"
echo "at start: the calls for attribute 20 set $(sets_after 0): Qt's FALSE, then our TRUE last"

# --- The system's light/dark setting switched: dark, then light again ------------------------
# Each switch reaches Qt (a broadcast alone would not). In dark mode Qt's own value is TRUE, as
# ours is, so only our TRUE must come, and stay the last. Back in light mode Qt sets FALSE once
# more, and ours must come after it.
for scheme in dark light; do
    mark=$(wc -l <"$log")
    # It returns once every window has handled the message, Qt's reaction included.
    "$wine" "$scratch/colour_scheme.exe" "$scheme" >>"$wine_log" 2>&1 || fail "could not switch to $scheme"
    if [ "$scheme" = dark ]; then
        wait_until 100 ends_true "$mark" ||
            fail "after the switch to dark the calls for attribute 20 set '$(sets_after "$mark")', not our TRUE (1) last"
    else
        wait_until 100 false_then_true "$mark" ||
            fail "after the switch to light the calls for attribute 20 set '$(sets_after "$mark")', not Qt's FALSE (0) and then our TRUE (1) last"
    fi
    echo "switched to $scheme: the calls for attribute 20 set $(sets_after "$mark") since"
done

# --- The frame ------------------------------------------------------------------------------
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = 506x507 ] || fail "client area is $geometry"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 506 by 507' <<<"$hints" || fail "no fixed minimum size: $hints"
grep -q 'maximum size: 506 by 507' <<<"$hints" || fail "no fixed maximum size: $hints"
# _MOTIF_WM_HINTS = flags, functions, decorations, input mode, status. Functions: 1 all (the
# others then name what is taken away), 2 resize, 4 move, 8 minimise, 16 maximise, 32 close.
motif=$(xprop -id "$window" _MOTIF_WM_HINTS)
number='(0x[0-9a-fA-F]+|[0-9]+)'
[[ $motif =~ =\ $number,\ $number ]] || fail "no window-manager hints: $motif"
flags=${BASH_REMATCH[1]} functions=${BASH_REMATCH[2]}
((flags & 1)) || fail "Wine sets no window-manager functions: $motif"
((!(functions & 1))) || fail "the functions are all but some: $motif"
((!(functions & 2))) || fail "the window may be resized: $motif"
((!(functions & 16))) || fail "the window may be maximised: $motif"
((functions & 4 && functions & 8 && functions & 32)) || fail "move, minimise or close is missing: $motif"
echo "frame: $geometry, size hints fixed, window-manager functions $functions (move, minimise, close)"

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers Return
await_exit "$pid" 300 || fail "still running after Enter on 退出"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Enter on 退出"
echo "PASS: Project1.exe's frame under Wine"
