#!/usr/bin/env bash
# suite_test.sh SUITE.exe LEFT_OUT: one of the window's Qt Test suites, built for Windows, run
# under Wine on Qt's Windows platform in a fresh prefix on Xvfb, every test function but those
# LEFT_OUT names for this suite (lines "suite function reason").
set -euo pipefail
exe=$1 left_out=$2
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../processes.sh
source "$here/../processes.sh"
# shellcheck source=wine.sh
source "$here/wine.sh"
on_failure() { tail -n 40 "$wine_log"; }

suite=$(basename "$exe" .exe)
[ -f "$exe" ] || fail "no $exe"
wine_fresh_prefix

skip=$(awk -v s="$suite" '$1 == s { print $2 }' "$left_out")
functions=()
while read -r f; do
    f=${f%()}
    [ -n "$f" ] || continue
    grep -qx -- "$f" <<<"$skip" && { echo "left out under Wine: $f"; continue; }
    functions+=("$f")
done < <("$wine" "$exe" -functions | tr -d '\r')
((${#functions[@]})) || fail "$suite lists no test functions"

# Failures are counted in the exit status; the report goes to the test's output.
set +e
"$wine" "$exe" -platform windows "${functions[@]}" | tr -d '\r'
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || fail "$suite: $status failures under Wine"
echo "PASS: $suite (${#functions[@]} functions) under Wine"
