#!/usr/bin/env bash
# build-project.sh [--target NAME]... SOURCE_DIR BUILD_DIR QT_PREFIX [cmake arguments...]:
# configures and builds a CMake project for 64-bit Windows with the Qt in QT_PREFIX (from
# scripts/windows/qt.sh) through Qt's own toolchain file, which loads our MinGW-w64 one. With
# --target, only the targets named (and what they need) are built.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
targets=()
while [ "${1-}" = --target ]; do
    targets+=(--target "$2")
    shift 2
done
src=$1 dir=$2 qt=$3
shift 3
cmake -S "$src" -B "$dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$dir" --parallel "${TAVELNOR_JOBS:-$(nproc)}" "${targets[@]}"
