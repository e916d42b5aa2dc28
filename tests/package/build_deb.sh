#!/usr/bin/env bash
# Makes the .deb of this build tree where the package tests read it (CTest fixture
# tavelnor_deb): exactly that one package, Debian's usual file name, no warning from cpack.
# Usage: build_deb.sh CPACK BUILD_DIR DEB   (DEB: OUT_DIR/NAME_VERSION_ARCH.deb)
set -euo pipefail
cpack=$1
build_dir=$2
deb=$3
out=$(dirname "$deb")

fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    fail "cpack could not make the package"
fi
grep -i 'warning' "$out/cpack.log" && fail "cpack warned (above)"
# CPack's staging tree is no part of the result.
rm -rf "$out/_CPack_Packages"
debs=("$out"/*.deb)
[[ ${#debs[@]} -eq 1 && ${debs[0]} == "$deb" ]] || fail "expected $(basename "$deb"), got: ${debs[*]}"
echo "package: $deb"
