#!/usr/bin/env bash
# Reads the control fields of the .deb that build_deb.sh made, unpacks it into a scratch root
# and starts the program from there: it must find its libraries and keep running.
# Usage: deb_test.sh DEB APP_ID VERSION PROGRAM COMMAND ICON_SIZES [X11_TEST]
#   PROGRAM is the program's file name, COMMAND the link to it, ICON_SIZES "16 24 ...";
#   X11_TEST (tests/x11/program_test.sh) is run on the unpacked program when given.
# With X11_TEST the script starts a private X server when there is no display.
set -euo pipefail
deb=$1
app_id=$2
version=$3
program=$4
command=$5
read -ra icon_sizes <<<"$6"
x11_test=${7:-}


# shellcheck source=../processes.sh
source "$(dirname "$0")/../processes.sh"
if [ -n "$x11_test" ] && [ -z "${DISPLAY:-}" ]; then
    own_display
fi

# --- the package ---------------------------------------------------------------------------
[ -f "$deb" ] || fail "no package at $deb (the test deb_package_build makes it)"
echo "package: $(basename "$deb")"
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tavelnor ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the program shows $version"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"

# The relations as one line per group, each group its package names joined by '|', versions
# dropped: "fonts-arphic-uming|fonts-noto-cjk".
groups() {
    tr ',' '\n' <<<"$1" | sed -E 's/\([^)]*\)//g; s/[[:space:]]//g; /^$/d'
}
depends=$(groups "$(field Depends)")
recommends=$(groups "$(field Recommends)")
has_group() { grep -qxF "$2" <<<"$1"; }
mentions() { tr '|' '\n' <<<"$1" | grep -qxF "$2"; }

# From dpkg-shlibdeps: what the program links.
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    has_group "$depends" "$lib" || fail "Depends lacks $lib: $(field Depends)"
done
# The CJK face the form prefers, or the one most desktops already have.
has_group "$depends" "fonts-arphic-uming|fonts-noto-cjk" ||
    fail "Depends lacks fonts-arphic-uming | fonts-noto-cjk: $(field Depends)"
# Qt's Wayland plugin stays optional: without it the program runs through Xwayland, and says
# what is missing when there is neither.
! mentions "$depends" qt6-wayland || fail "Depends names qt6-wayland: $(field Depends)"
# The Qt 6 way into fcitx5, and IBus (whose Qt 6 plug-in is in libqt6gui6).
for im in fcitx5-frontend-qt6 ibus; do
    mentions "$recommends" "$im" || fail "Recommends lacks $im: $(field Recommends)"
done
# The update button's way to the browser, and Qt's own texts in the user's language; each a
# recommendation of its own, not an alternative to something else.
for extra in xdg-utils qt6-translations-l10n; do
    has_group "$recommends" "$extra" || fail "Recommends lacks $extra: $(field Recommends)"
done

# Every package named must exist in the archive, when apt has its package lists.
if command -v apt-cache >/dev/null && apt-cache show libc6 >/dev/null 2>&1; then
    names=$(tr '|' '\n' <<<"$depends"$'\n'"$recommends" | sort -u)
    # shellcheck disable=SC2086 # one name a word
    known=$(apt-cache show --no-all-versions $names 2>/dev/null | sed -n 's/^Package: //p' | sort -u)
    unknown=$(comm -23 <(echo "$names") <(echo "$known"))
    [ -z "$unknown" ] || fail "not known to apt: $(tr "\n" " " <<<"$unknown")"
else
    echo "apt has no package lists: the names in Depends and Recommends are not looked up"
fi

# --- the files -----------------------------------------------------------------------------
root=$scratch/root
dpkg-deb -x "$deb" "$root"
cd "$root"

expected=(
    "usr/bin/$program"
    "usr/bin/$command"
    usr/bin/tavelnor-lookup
    usr/share/man/man1/tavelnor-lookup.1.gz
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    "usr/share/man/man1/$command.1.gz"
    "usr/share/man/man1/$program.1.gz"
    usr/share/doc/tavelnor/copyright
    usr/share/doc/tavelnor/changelog.gz
)
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
# Exactly these: nothing missing, and no test or build leftovers packed by mistake.
diff -u <(printf '%s\n' "${expected[@]}" | sort) <(find . \( -type f -o -type l \) -printf '%P\n' | sort) ||
    fail "the package does not hold exactly the expected files (- expected, + packed)"

[ -x "usr/bin/$program" ] || fail "usr/bin/$program is not executable"
[[ -L usr/bin/$command && $(readlink "usr/bin/$command") != /* ]] ||
    fail "usr/bin/$command is not a relative link"
[ "usr/bin/$command" -ef "usr/bin/$program" ] || fail "usr/bin/$command does not lead to $program"
# A run path into the build tree would hide a library the package fails to bring.
if readelf -d "usr/bin/$program" | grep -E 'R(UN)?PATH'; then
    fail "the installed program carries a run path"
fi

# Each PNG in the folder of its own size (IHDR width and height, big-endian, at byte 16).
for size in "${icon_sizes[@]}"; do
    png="usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [[ $w == "$size" && $h == "$size" ]] || fail "$png is ${w}x${h}"
done
grep -q '<svg' "usr/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the scalable icon is no SVG"

# The entry and the metadata point at what was installed.
desktop="usr/share/applications/$app_id.desktop"
metainfo="usr/share/metainfo/$app_id.metainfo.xml"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = "$program" ] || fail "Exec is '$(entry Exec)'"
[ "$(entry TryExec)" = "$program" ] || fail "TryExec is '$(entry TryExec)'"
[ "$(entry Icon)" = "$app_id" ] || fail "Icon is '$(entry Icon)', the icons are named $app_id"
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metadata's id is not $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $app_id.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"
# The MIT licence, under its SPDX name in the metadata and as Debian's copyright format calls it.
grep -qF "<project_license>MIT</project_license>" "$metainfo" || fail "the metadata does not name the MIT licence"
copyright=usr/share/doc/tavelnor/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$copyright" && grep -qx 'Copyright: 2026 the Tavelnor developers' "$copyright" ||
    fail "the copyright file does not give the program's MIT (Expat) licence and holders"
while read -r binary; do
    [ -x "usr/bin/$binary" ] || fail "the metadata provides $binary, which is not in usr/bin"
done < <(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")

# --- the program ---------------------------------------------------------------------------
export XDG_RUNTIME_DIR=$scratch/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Still running when timeout ends it (124) means it started: no missing library, no crash.
code=0
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/$program" >"$scratch/run.log" 2>&1 || code=$?
if [ "$code" -ne 124 ]; then
    cat "$scratch/run.log"
    fail "the unpacked program ended with $code within 5 s on the offscreen platform"
fi
echo "the unpacked program ran for 5 s on the offscreen platform"

if [ -n "$x11_test" ]; then
    # The window's WM_CLASS class is what the entry's StartupWMClass must name, or docks
    # show the running program apart from its launcher.
    QT_QPA_PLATFORM=xcb start "$root/usr/bin/$command" >"$scratch/x11.log" 2>&1
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$started_pid" | head -n 1) ||
        { cat "$scratch/x11.log"; fail "the unpacked program shows no window on X11"; }
    class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p')
    # The program alone: the X server it runs on serves the X11 check below too.
    program_pid=$started_pid
    kill -TERM -- "-$program_pid" 2>/dev/null || true
    await_exit "$program_pid" 50 || fail "the unpacked program did not end on TERM"
    [[ -n $class && $class == "$(entry StartupWMClass)" ]] ||
        fail "WM_CLASS class is '$class', StartupWMClass is '$(entry StartupWMClass)'"
    echo "WM_CLASS class $class matches StartupWMClass"

    "$x11_test" "$root/usr/bin/$program" "$version" || fail "the unpacked program fails the X11 check"
fi
echo "PASS: the package installs and its program starts"
