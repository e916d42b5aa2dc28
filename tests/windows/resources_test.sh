#!/usr/bin/env bash
# Project1's Windows resources as MinGW's windres compiles them, to a COFF object (what a MinGW
# link takes) and to a .res (what rc.exe makes), each read back as resource script text: the
# icon group holds every size at 32 bits per pixel, the version record is the one Explorer
# should show, and the manifest is the configured file, unchanged.
# Usage: resources_test.sh WINDRES PREPROCESSOR RC_FILE MANIFEST VERSION "ICON_SIZES"
#   (PREPROCESSOR: a C compiler; the .rc includes no headers, so any will do)
set -euo pipefail
windres=$1
preprocessor=$2
rc=$(realpath "$3")
manifest=$(realpath "$4")
version=$5
read -ra sizes <<<"$6"
# shellcheck source=../processes.sh
source "$(dirname "$0")/../processes.sh"
# Away from the .rc, so that only the paths written in it can be found.
cd "$scratch"

compile() {
    "$windres" --preprocessor="$preprocessor" --preprocessor-arg=-E --preprocessor-arg=-xc \
        --preprocessor-arg=-DRC_INVOKED "$@"
}
# block FILE HEADER: the lines from the one starting with HEADER to its END, header left out
# (a .res adds memory flags to it that an object does not).
block() { sed -n "/^$2/,/^END\$/p" "$1" | tail -n +2; }

compile -i "$rc" -O coff -o Project1.o
compile -i "$rc" -O res -o Project1.res
# An x86-64 object: COFF machine 0x8664, little-endian, in the first two bytes.
[ "$(od -An -tx1 -N2 Project1.o | tr -d ' ')" = 6486 ] || fail "Project1.o is not an x86-64 object"

# The manifest as windres reads back a script that holds nothing else.
printf '1 24 "%s"\n' "$manifest" >manifest.rc
compile -i manifest.rc -O res -o manifest.res
"$windres" -J res -i manifest.res -O rc -o manifest.txt
block manifest.txt '1 24 ' >manifest.expected
[ -s manifest.expected ] || fail "windres did not read back the manifest alone"

commas=${version//./, }
for form in coff res; do
    object=Project1.$form
    [ "$form" = coff ] && object=Project1.o
    "$windres" -J "$form" -i "$object" -O rc -o "$form.rc"

    block "$form.rc" '"MAINICON" 14 ' >icons
    grep -q "Has ${#sizes[@]} elements" icons || fail "$form: MAINICON does not hold ${#sizes[@]} icons"
    for size in "${sizes[@]}"; do
        # "\<width>\<height>\000\000", 1, 32, with octal bytes; 0 stands for 256.
        byte=$(printf '\\%03o' $((size % 256)))
        grep -qF "\"$byte$byte\\000\\000\", 1, 32," icons || fail "$form: MAINICON lacks ${size}x$size at 32 bits"
    done

    diff -u - <(block "$form.rc" '1 VERSIONINFO') <<EXPECTED || fail "$form: the version record differs (above)"
 FILEVERSION $commas
 PRODUCTVERSION $commas
 FILEFLAGSMASK 0x3f
 FILEOS 0x40004
 FILETYPE 0x1
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "FileDescription", "Tavelnor"
      VALUE "FileVersion", "$version"
      VALUE "InternalName", "Project1"
      VALUE "OriginalFilename", "Project1.exe"
      VALUE "ProductName", "Tavelnor"
      VALUE "ProductVersion", "$version"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1252
  END
END
EXPECTED

    block "$form.rc" '1 24 ' | diff -u manifest.expected - || fail "$form: the embedded manifest differs (above)"
done

# What the manifest asks of Windows.
for needle in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    'publicKeyToken="6595b64144ccf1df"' \
    '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' \
    '>PerMonitorV2</dpiAwareness>' '>true/pm</dpiAware>'; do
    grep -qF "$needle" "$manifest" || fail "the manifest lacks $needle"
done
echo "PASS: Project1.rc compiles to COFF and .res with the icon (${#sizes[@]} sizes), version $version and the manifest"
