#!/usr/bin/env bash
# packages_test.sh BUILD_DIR RELEASE: the Windows programs are single files (every DLL they load
# is one Windows itself has, as Wine's set of system DLLs and API sets shows, so no MinGW runtime
# or Qt DLL),
# and the zip holds them with the licence texts and nothing else.
set -euo pipefail
build=$1 release=$2
objdump=x86_64-w64-mingw32-objdump
system_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
fail() {
    echo "FAIL: $*"
    exit 1
}

for exe in "$build/window/Project1.exe" "$build/cli/tavelnor-lookup.exe"; do
    [ -f "$exe" ] || fail "no $exe"
    dlls=$("$objdump" -p "$exe" | awk '/DLL Name:/ { print tolower($3) }')
    [ -n "$dlls" ] || fail "$exe imports nothing"
    for dll in $dlls; do
        # API sets (api-ms-win-*) are names the Windows loader maps to its own DLLs; Wine
        # maps them too, without a file for each.
        [[ $dll == api-ms-win-* ]] && continue
        [ -e "$system_dlls/$dll" ] || fail "$(basename "$exe") needs $dll, which Windows does not have"
    done
    echo "$(basename "$exe"): $(stat -c %s "$exe") bytes; imports $(tr "\n" " " <<<"$dlls")"
done
# Project1 is a window program (subsystem 2): no console opens with it.
# (Read whole first: grep -q stops early, and pipefail would count objdump's broken pipe.)
headers=$("$objdump" -p "$build/window/Project1.exe")
grep -q '^Subsystem[[:space:]]*00000002' <<<"$headers" ||
    fail "Project1.exe is not a Windows GUI program"

zip=$build/Tavelnor-$release-win64.zip
top=Tavelnor-$release-win64
[ -f "$zip" ] || fail "no $zip"
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$top/LICENSE.txt" "$top/Project1.exe" "$top/tavelnor-lookup.exe" \
    "$top/licenses/GPL-3.0.txt" "$top/licenses/Qt-LGPL-3.0.txt" "$top/licenses/Qt-NOTICE.txt" \
    "$top/licenses/THIRD-PARTY.txt" | sort)
[ "$listed" = "$expected" ] || fail "the zip holds:"$'\n'"$listed"
# The notices name what is linked in: Qt's release with the written offer, and the bundled code.
notice=$(unzip -p "$zip" "$top/licenses/Qt-NOTICE.txt")
grep -q "Qt 6\.[0-9]*\.[0-9]*" <<<"$notice" || fail "Qt-NOTICE.txt names no Qt release"
grep -q "Written offer" <<<"$notice" || fail "Qt-NOTICE.txt has no written offer"
grep -q "Relinking" <<<"$notice" || fail "Qt-NOTICE.txt has no relinking note"
grep -q "$release" <<<"$notice" || fail "Qt-NOTICE.txt does not name the release"
third=$(unzip -p "$zip" "$top/licenses/THIRD-PARTY.txt")
# Each part has a heading (a line underlined with dashes) that names it.
headings=$(awk '/^-+$/ && prev != "" { print prev } { prev = $0 }' <<<"$third")
for part in zlib PCRE2 HarfBuzz LibPNG "MinGW-w64 runtime" "GCC runtime"; do
    grep -qiF "$part" <<<"$headings" || fail "THIRD-PARTY.txt does not cover $part"
done
unzip -p "$zip" "$top/LICENSE.txt" | grep -q $'^MIT License\r$' || fail "LICENSE.txt is not ours with CRLF"
installer=$build/Tavelnor-$release-win64.exe
[ -f "$installer" ] || fail "no $installer"
echo "zip: $(stat -c %s "$zip") bytes; installer: $(stat -c %s "$installer") bytes"
echo "PASS: single-file programs and a zip with the licences"
