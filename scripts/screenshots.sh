#!/usr/bin/env bash
# Screenshots of both pages of the real window under Xvfb, after the typical request
# (粤, b, Enter) typed on the keyboard: scripts/screenshots.sh [PROGRAM] [OUT_DIR] [SCALE]
# SCALE is Qt's scale factor (1 = 100 %, 2 = 200 %); the pictures are named for it.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/window/Project1}
out=${2:-docs/screenshots}
scale=${3:-1}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$0" "$program" "$out" "$scale"
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale
suffix=$([ "$scale" = 1 ] && echo "" || echo "-${scale}x")
mkdir -p "$out"

"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavelnor' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 0.5
# 退出 has the focus: Tab to the chooser, down to 粤, Tab twice to the letter box, type b, Enter.
xdotool key --delay 40 Tab Tab Tab
for _ in $(seq 18); do xdotool key --delay 20 Down; done
xdotool key --delay 40 Tab Tab b Return
sleep 0.5
import -window "$window" "$out/query$suffix.png"

# The About page: back from the letter box to the tab bar (3 × Shift+Tab), then Right.
xdotool key --delay 40 shift+Tab shift+Tab shift+Tab Right
sleep 0.5
import -window "$window" "$out/about$suffix.png"
echo "wrote $out/query$suffix.png and $out/about$suffix.png"
