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
# On a loaded machine a suite was once ended with SIGKILL some seconds after it had finished
# and reported every function passed: only the process's exit under Wine was left, and it
# passes alone. A kill after a complete report of no failure is taken as the report says; a
# kill before the end, or any other status, is a failure.
if [ "$status" -eq 137 ] && grep -q '^\*\*\*\*\*\*\*\*\* Finished testing of ' "$scratch/report" &&
    grep -q '^Totals: [0-9]* passed, 0 failed' "$scratch/report"; then
    echo "note: $suite was ended with SIGKILL after its report was complete"
    status=0
fi
[ "$status" -eq 0 ] || fail "$suite: exit status $status under Wine"
# A suite that ran none of its own functions (only Qt Test's initTestCase and cleanupTestCase)
# must not pass.
awk '/^PASS +: [A-Za-z0-9_]+::/ && !/::(initTestCase|cleanupTestCase)\(\)/ { ran = 1 } END { exit !ran }' \
    "$scratch/report" || fail "$suite ran no test function"
echo "PASS: $suite under Wine ($(grep '^Totals: ' "$scratch/report"))"
