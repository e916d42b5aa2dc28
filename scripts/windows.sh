#!/usr/bin/env bash
# The Windows build, made here: Qt for Windows from Debian's qt6-base source (built once and kept
# in ~/.cache/tavelnor), then Project1.exe and tavelnor-lookup.exe, the zip and the installer.
#   scripts/windows.sh [BUILD_DIR [CMAKE_ARGUMENTS...]]      (default build/windows)
# The packages land in BUILD_DIR: Tavelnor-<release>-win64.zip and Tavelnor-<release>-win64.exe.
#   scripts/windows.sh --target NAME [--target NAME]... [BUILD_DIR [CMAKE_ARGUMENTS...]]
# builds only those targets of the same tree, and no packages.
# TAVELNOR_WINDOWS_QT, when set, names the Qt prefix to use instead of the cached build.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
while [ "${1-}" = --target ]; do
    targets+=(--target "$2")
    shift 2
done
dir=${1:-build/windows}
shift $(($# > 0 ? 1 : 0))

# Qt's build prints its progress on stderr; its last line on stdout is the prefix.
qt=${TAVELNOR_WINDOWS_QT:-$(scripts/windows/qt.sh | tail -n 1)}

# The program on its own, with the install layout of a Windows folder (programs at the top),
# one translation unit per target as scripts/run.sh builds it.
scripts/windows/build-project.sh "${targets[@]}" . "$dir" "$qt" \
    -DTAVELNOR_BUILD_TESTS=OFF -DTAVELNOR_WERROR=ON -DCMAKE_INSTALL_BINDIR=. -DCMAKE_UNITY_BUILD=ON "$@"
((${#targets[@]} == 0)) || exit 0
(cd "$dir" && cpack -G "ZIP;NSIS")
ls -l "$dir"/Tavelnor-*-win64.*
