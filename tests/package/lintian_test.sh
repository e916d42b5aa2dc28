#!/usr/bin/env bash
# lintian, the checker every Debian maintainer runs, on the packages: any error (E:) or
# warning (W:) fails; the info tags (I:) are shown and allowed.
# Usage: lintian_test.sh DEB...
set -euo pipefail
for deb in "$@"; do
    [ -f "$deb" ] || { echo "FAIL: no package at $deb (the test deb_package_build makes it)"; exit 1; }
done

# lintian's own complaint about running as root goes to stderr and is no finding.
code=0
report=$(lintian --display-info --tag-display-limit 0 "$@" 2>/dev/null) || code=$?
[ -z "$report" ] || echo "$report"
if grep -E '^[EW]: ' <<<"$report" >/dev/null; then
    echo "FAIL: lintian reports errors or warnings (above)"
    exit 1
fi
if [ "$code" -ne 0 ]; then
    lintian --display-info "$@" || true
    echo "FAIL: lintian ended with $code"
    exit 1
fi
echo "PASS: lintian shows no error and no warning on $# packages ($(grep -c '^I: ' <<<"$report" || true) info tags)"
