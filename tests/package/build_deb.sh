#!/usr/bin/env bash
# Makes the .debs of this build tree where the package tests read them (CTest fixture
# tavelnor_deb): exactly those packages, Debian's usual file names, no warning from cpack.
# Usage: build_deb.sh CPACK BUILD_DIR DEB...   (each DEB: OUT_DIR/NAME_VERSION_ARCH.deb, one
#        OUT_DIR for all)
set -euo pipefail
cpack=$1
build_dir=$2
shift 2
expected=("$@")
out=$(dirname "${expected[0]}")

fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    fail "cpack could not make the packages"
fi
grep -i 'warning' "$out/cpack.log" && fail "cpack warned (above)"
# CPack's staging tree is no part of the result.
rm -rf "$out/_CPack_Packages"
diff -u <(printf '%s\n' "${expected[@]}" | sort) <(printf '%s\n' "$out"/*.deb | sort) ||
    fail "cpack did not make exactly the expected packages (- expected, + made)"
printf 'package: %s\n' "${expected[@]}"
