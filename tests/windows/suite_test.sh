#!/usr/bin/env bash
# suite_test.sh SUITE.exe: one of the window's Qt Test suites, built for Windows, run under Wine
# on Qt's Windows platform in a fresh prefix on Xvfb (Wine managing the windows itself), every
# test function of it.
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../processes.sh
source "$here/../processes.sh"
[ -n "${DISPLAY:-}" ] || own_display
# shellcheck source=wine.sh
source "$here/wine.sh"
on_failure() { tail -n 40 "$wine_log"; }

suite=$(basename "$exe" .exe)
[ -f "$exe" ] || fail "no $exe"
wine_fresh_prefix
wine_unmanaged

# Failures are counted in the exit status. Under Wine the report does not reach standard
# output, so it is written to a file (named from the scratch folder, Wine's current one) and
# shown from there.
exe=$(realpath "$exe")
set +e
(cd "$scratch" && "$wine" "$exe" -platform windows -o report.txt,txt >>"$wine_log" 2>&1)
status=$?
set -e
tr -d '\r' <"$scratch/report.txt" >"$scratch/report" 2>/dev/null || fail "$suite wrote no report"
cat "$scratch/report"
[ "$status" -eq 0 ] || fail "$suite: $status failures under Wine"
# A suite that ran none of its own functions (only Qt Test's initTestCase and cleanupTestCase)
# must not pass.
awk '/^PASS +: [A-Za-z0-9_]+::/ && !/::(initTestCase|cleanupTestCase)\(\)/ { ran = 1 } END { exit !ran }' \
    "$scratch/report" || fail "$suite ran no test function"
echo "PASS: $suite under Wine ($(grep '^Totals: ' "$scratch/report"))"
