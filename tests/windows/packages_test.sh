#!/usr/bin/env bash
# packages_test.sh BUILD_DIR RELEASE: the Windows programs are single files (every DLL they
# import is one that Windows 10 1809 itself ships, so no MinGW runtime, Visual C++ runtime or
# Qt DLL), and the zip holds them with the licence texts and nothing else.
set -euo pipefail
build=$1 release=$2
objdump=x86_64-w64-mingw32-objdump
fail() {
    echo "FAIL: $*"
    exit 1
}

# What the programs may import: the system libraries that Qt 6.4's Windows build (Core, Gui,
# Widgets, the Windows platform plugin and style, from the link lines of its CMake files) and
# MinGW-w64's C runtime link against, each one that Windows 10 1809, the oldest release the
# program supports, has in System32; and the API sets that MinGW-w64's synchronization and
# runtimeobject import libraries name, which 1809's loader maps to its own DLLs. Not Wine's
# folder: that also holds DLLs a fresh Windows lacks (msvcp140, vcruntime140, d3dx9_43, xinput1_3).
windows_dlls="
advapi32.dll
api-ms-win-core-synch-l1-2-0.dll
api-ms-win-core-winrt-error-l1-1-0.dll
api-ms-win-core-winrt-error-l1-1-1.dll
api-ms-win-core-winrt-l1-1-0.dll
api-ms-win-core-winrt-registration-l1-1-0.dll
api-ms-win-core-winrt-robuffer-l1-1-0.dll
api-ms-win-core-winrt-roparameterizediid-l1-1-0.dll
api-ms-win-core-winrt-string-l1-1-0.dll
api-ms-win-ro-typeresolution-l1-1-0.dll
authz.dll
comdlg32.dll
d3d11.dll
d3d9.dll
dwmapi.dll
dxgi.dll
gdi32.dll
imm32.dll
kernel32.dll
mpr.dll
msvcrt.dll
netapi32.dll
ole32.dll
oleaut32.dll
shcore.dll
shell32.dll
shlwapi.dll
user32.dll
userenv.dll
uxtheme.dll
version.dll
winmm.dll
winspool.drv
ws2_32.dll
wtsapi32.dll
"

for exe in "$build/window/Project1.exe" "$build/cli/tavelnor-lookup.exe"; do
    [ -f "$exe" ] || fail "no $exe"
    dlls=$("$objdump" -p "$exe" | awk '/DLL Name:/ { print tolower($3) }')
    [ -n "$dlls" ] || fail "$exe imports nothing"
    for dll in $dlls; do
        grep -qxF "$dll" <<<"$windows_dlls" ||
            fail "$(basename "$exe") needs $dll, which Windows does not have"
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
