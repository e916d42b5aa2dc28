#!/usr/bin/env bash
# build.sh SOURCE_DIR BUILD_DIR QT_PREFIX RELEASE [TARGET...]: the Windows programs, zip and
# installer as scripts/windows.sh makes them, and in the same tree the window's test suites for
# Windows (BUILD_DIR/tests/windows/suites), which check the program against RELEASE. With
# TARGETs, only those, in the same tree with the same configuration.
set -euo pipefail
src=$1 build=$2 qt=$3 release=$4
shift 4
targets=()
for target in "$@"; do targets+=(--target "$target"); done
TAVELNOR_WINDOWS_QT=$qt "$src/scripts/windows.sh" "${targets[@]}" "$build" \
    -DTAVELNOR_WINDOWS_SUITES=ON -DTAVELNOR_EXPECTED_RELEASE="$release"
