#!/usr/bin/env bash
# Screenshots of both pages of Project1.exe under Wine on Xvfb, after the typical request
# (the letter box double-clicked, b, Enter):
#   scripts/windows/screenshots.sh [PROJECT1_EXE] [OUT_DIR] [SCALE]
# SCALE is the display scale a Windows user sets (1 = 100 %, 2 = 200 %), given to Wine as its
# pixels per inch; the pictures are named query-wine.png, about-wine.png, or with -2x for SCALE 2.
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=${1:-build/windows/window/Project1.exe}
out=${2:-docs/screenshots}
scale=${3:-1}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$0" "$exe" "$out" "$scale"
fi
source tests/processes.sh
source tests/windows/wine.sh
suffix=$([ "$scale" = 1 ] && echo "-wine" || echo "-wine-${scale}x")
mkdir -p "$out"
wine_fresh_prefix
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$((96 * scale))" /f \
    >>"$wine_log" 2>&1
wine_settle

wine_start "$exe"
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tavelnor' | head -n 1) || fail "no window"
xdotool windowfocus --sync "$window"
sleep 1
# The letter box, in the form's own coordinates scaled to the screen's pixels.
page_top=${TAVELNOR_PAGE_TOP:-24}
x=$(awk -v s="$scale" 'BEGIN { printf "%d", 181 * s }')
y=$(awk -v s="$scale" -v t="$page_top" 'BEGIN { printf "%d", (t + 45) * s }')
xdotool mousemove --sync --window "$window" "$x" "$y" click --repeat 2 --delay 80 1
xdotool key --clearmodifiers --delay 40 b Return
xdotool mousemove 0 0
sleep 1
import -window "$window" "$out/query$suffix.png"

# The About page: from the letter box back to the tab bar (3 x Shift+Tab), then Right.
xdotool key --clearmodifiers --delay 40 shift+Tab shift+Tab shift+Tab Right
sleep 1
import -window "$window" "$out/about$suffix.png"
echo "wrote $out/query$suffix.png and $out/about$suffix.png"
