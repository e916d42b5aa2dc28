#!/usr/bin/env bash
# libtavelnor.so.1 as the dynamic linker and a packager see it: its SONAME, and exactly the
# functions tavelnor.h declares exported (nothing of the lookups or of the C++ library inside).
#
#   tests/c/exports_test.sh NM READELF LIBRARY HEADER
set -euo pipefail
nm=$1 readelf=$2 library=$3 header=$4
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

soname=$("$readelf" -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]$/\1/p')
[[ $soname == libtavelnor.so.1 ]] || fail "$library has the SONAME '$soname', not libtavelnor.so.1"

exported=$("$nm" -D --defined-only "$library" | awk '{ print $NF }' | sort)
declared=$(grep -o '^TAVELNOR_API [^(]*(' "$header" | sed -E 's/.*[ *]([A-Za-z_0-9]+)\($/\1/' | sort)
[[ -n $declared ]] || fail "no function found in $header"
if [[ $exported != "$declared" ]]; then
    echo "FAIL: $library exports other symbols than $header declares (< declared, > exported):" >&2
    diff <(echo "$declared") <(echo "$exported") >&2 || true
    exit 1
fi
echo "libtavelnor.so.1 exports the $(wc -l <<<"$declared") functions of tavelnor.h, nothing else"
