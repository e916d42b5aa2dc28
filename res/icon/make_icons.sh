#!/usr/bin/env bash
# Renders tavelnor.svg into the PNGs and the Windows .ico kept next to it.
# The outputs live in the repository so that building never needs these tools;
# run this again only after changing the SVG, and commit what it writes.
#
# Needs rsvg-convert (librsvg2-bin), ImageMagick's convert/identify and png2icns (icnsutils).
# rsvg-convert does the drawing: ImageMagick's own SVG reader puts a black
# outline round the pin, so it is used here only to pack and check the .ico.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
svg=$here/tavelnor.svg
out=$here/png
ico=$here/tavelnor.ico
sizes=(16 24 32 48 64 72 128 256)

for tool in rsvg-convert convert identify od png2icns icns2png; do
    command -v "$tool" >/dev/null || { echo "make_icons.sh: $tool is missing" >&2; exit 1; }
done

mkdir -p "$out"
pngs=()
for n in "${sizes[@]}"; do
    png=$out/tavelnor-$n.png
    rsvg-convert --width "$n" --height "$n" --format png --output "$png" "$svg"
    pngs+=("$png")
done

# ImageMagick stores the sizes below 256 as 32-bit DIBs and the 256 one as PNG,
# which is what Windows expects; the order of the inputs is the order in the file.
convert "${pngs[@]}" "$ico"

# Check what was written rather than trust it.
fail() { echo "make_icons.sh: $*" >&2; exit 1; }

for i in "${!sizes[@]}"; do
    n=${sizes[$i]}
    # Colour type 6 at byte 25 of a PNG means 8-bit RGBA.
    read -r w h <<<"$(identify -format '%w %h' "${pngs[$i]}")"
    [[ $w == "$n" && $h == "$n" ]] || fail "${pngs[$i]} is ${w}x$h, not ${n}x$n"
    type=$(od -An -tu1 -j25 -N1 "${pngs[$i]}" | tr -d ' ')
    [[ $type == 6 ]] || fail "${pngs[$i]} is not RGBA (PNG colour type $type)"
done

count=$(od -An -tu2 -j4 -N2 --endian=little "$ico" | tr -d ' ')
[[ $count == "${#sizes[@]}" ]] || fail "$ico holds $count images, not ${#sizes[@]}"
for i in "${!sizes[@]}"; do
    n=${sizes[$i]}
    entry=$((6 + 16 * i))
    # A width or height byte of 0 stands for 256.
    read -r w h <<<"$(od -An -tu1 -j$entry -N2 "$ico")"
    ((w == 0)) && w=256
    ((h == 0)) && h=256
    bits=$(od -An -tu2 -j$((entry + 6)) -N2 --endian=little "$ico" | tr -d ' ')
    [[ $w == "$n" && $h == "$n" ]] || fail "image $i of $ico is ${w}x$h, not ${n}x$n"
    [[ $bits == 32 ]] || fail "image $i of $ico has $bits bits per pixel, not 32"
    # Packing must not have changed a single pixel.
    diff=$(compare -metric AE "${pngs[$i]}" "${ico}[$i]" null: 2>&1) || true
    [[ $diff == 0 ]] || fail "image $i of $ico differs from ${pngs[$i]} in $diff pixels"
done

# macOS bundle icon, from the sizes its format has slots for (png2icns, package icnsutils).
icns="$here/tavelnor.icns"
png2icns "$icns" "$out/tavelnor-16.png" "$out/tavelnor-32.png" "$out/tavelnor-48.png" \
    "$out/tavelnor-128.png" "$out/tavelnor-256.png" >/dev/null
icns2png -l "$icns" | grep -q "256x256" || fail "$icns has no 256x256 image"

echo "Wrote ${#sizes[@]} PNGs to $out, $ico and $icns"
