#!/usr/bin/env bash
# build.sh SOURCE_DIR BUILD_DIR SUITES_DIR QT_PREFIX RELEASE: the Windows programs, zip and
# installer as scripts/windows.sh makes them, and the window's test suites for Windows beside
# them, which check the program against RELEASE.
set -euo pipefail
src=$1 build=$2 suites=$3 qt=$4 release=$5
TAVELNOR_WINDOWS_QT=$qt "$src/scripts/windows.sh" "$build"
"$src/scripts/windows/build-project.sh" "$src/tests/windows/suites" "$suites" "$qt" \
    -DTAVELNOR_EXPECTED_RELEASE="$release"
