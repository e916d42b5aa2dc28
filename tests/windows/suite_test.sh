#!/usr/bin/env bash
# suite_test.sh SUITE.exe: one of the window's Qt Test suites, built for Windows, run under Wine
# on Qt's Windows platform in a fresh prefix on Xvfb, every test function of it.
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

# Failures are counted in the exit status; the report goes to the test's output.
set +e
"$wine" "$exe" -platform windows | tr -d '\r' | tee "$scratch/report"
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || fail "$suite: $status failures under Wine"
# A suite that ran none of its own functions (only Qt Test's initTestCase and cleanupTestCase)
# must not pass.
awk '/^PASS +: [A-Za-z0-9_]+::/ && !/::(initTestCase|cleanupTestCase)\(\)/ { ran = 1 } END { exit !ran }' \
    "$scratch/report" || fail "$suite ran no test function"
echo "PASS: $suite under Wine ($(grep '^Totals: ' "$scratch/report"))"
