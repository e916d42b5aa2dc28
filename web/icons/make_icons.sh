#!/usr/bin/env bash
# Renders res/icon/tavelnor.svg into the web page's two icons as palette PNGs (a straight
# 512-px RGBA PNG weighs about 90 KB; a palette one about a sixth of that). The outputs are
# kept in the repository so that building the page never needs these tools; run this again
# only after changing the SVG, and commit what it writes.
#
# Needs rsvg-convert (librsvg2-bin) and pngquant.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
svg=$here/../../res/icon/tavelnor.svg
for n in 192 512; do
    rsvg-convert --width "$n" --height "$n" --format png --output "$here/icon-$n.png" "$svg"
    pngquant --force --strip --speed 1 --output "$here/icon-$n.png" 256 -- "$here/icon-$n.png"
done
