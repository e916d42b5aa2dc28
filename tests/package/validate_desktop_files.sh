#!/usr/bin/env bash
# The configured menu entry and AppStream metadata pass their validators. Errors, warnings and
# AppStream's info hints fail; AppStream's pedantic hints are printed but allowed (the id's
# capital T is one, and the program already announces that id).
# Usage: validate_desktop_files.sh DESKTOP_FILE METAINFO_FILE
set -euo pipefail
desktop=$1
metainfo=$2
status=0

echo "desktop-file-validate $desktop"
report=$(desktop-file-validate "$desktop" 2>&1) || status=1
[ -z "$report" ] || echo "$report"
if grep -qE ': (error|warning): ' <<<"$report"; then
    status=1
fi

echo "appstreamcli validate --no-net --strict --pedantic $metainfo"
appstreamcli validate --no-net --strict --pedantic "$metainfo" || status=1

if [ "$status" -ne 0 ]; then
    echo "FAIL: the desktop files do not validate"
    exit 1
fi
echo "PASS: both files validate"
