#!/usr/bin/env bash
# The symbols file of libtavelnor1 (DEBIAN/symbols, res/linux/deb/libtavelnor1/symbols) against
# the library in the same package: dpkg-gensymbols, which Debian's own library packages are
# checked with, fails (-c4) when the library exports a symbol the file lacks or the file names
# one the library no longer exports. Each symbol is a C interface function (tavelnor_*), and
# the release that brought it is no later than this package's own.
# Usage: deb_symbols_test.sh LIB_DEB
set -euo pipefail
deb=$1

# shellcheck source=../processes.sh
source "$(dirname "$0")/../processes.sh"

[ -f "$deb" ] || fail "no package at $deb (the test deb_package_build makes it)"
package=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
tree=$scratch/$package
dpkg-deb --raw-extract "$deb" "$tree"
symbols=$tree/DEBIAN/symbols
[ -f "$symbols" ] || fail "$package has no symbols file"

# One library, named by the file's first line after its SONAME.
read -r soname owner _ <"$symbols"
[ "$owner" = "$package" ] || fail "the symbols file gives $soname to '$owner', not to $package"
libraries=$(find "$tree" -name "$soname" -printf '%P\n')
[ "$(wc -l <<<"$libraries")" -eq 1 ] && [ -n "$libraries" ] || fail "no single $soname in $package: '$libraries'"

# dpkg-gensymbols compares the library's dynamic symbols with the file and prints the
# difference: + for a symbol the file lacks, - (#MISSING) for one the library no longer has. It
# counts a listed symbol as gone only when it came with an earlier version than the one it is
# given (-v), taking one of the same version for a symbol that came and went before a release;
# given a version just after this package's, it wants every listed symbol exported.
if ! dpkg-gensymbols -p"$package" -P"$tree" -v"$version+0" -c4 -I"$symbols" -O"$scratch/generated" \
    -e"$tree/$libraries" >"$scratch/gensymbols.log" 2>&1; then
    cat "$scratch/gensymbols.log"
    fail "the symbols file and the library's exports differ (above: + exported but not in the file, - in the file but not exported)"
fi

count=0
while read -r symbol introduced rest; do
    [ -z "$rest" ] || fail "$symbol: more than a version after it: '$rest'"
    [[ $symbol =~ ^tavelnor_[a-z0-9_]+@Base$ ]] || fail "the symbols file names '$symbol', not a C interface function"
    dpkg --compare-versions "$introduced" le "$version" ||
        fail "$symbol: brought by $introduced, later than this package ($version)"
    count=$((count + 1))
done < <(grep '^ ' "$symbols")
[ "$count" -gt 0 ] || fail "the symbols file names no symbol"
echo "PASS: the symbols file of $package names exactly the $count symbols $soname exports"
