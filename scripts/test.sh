#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, twice: once as shipped,
# once with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, where the fuzzers
# run too. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/check_format.sh

# A test whose tool is missing fails the configure here instead of dropping out of the run.
strict=-DTAVELNOR_STRICT_TESTS=ON

# Qt for Windows, for the Windows build and its tests under Wine: built from Debian's source the
# first time (about half an hour on two cores), then found in ~/.cache/tavelnor.
qt_windows=$(scripts/windows/qt.sh | tail -n 1)

# The program, its tests and the benchmarks (built, not timed here), with the system compiler,
# one translation unit per target as scripts/run.sh builds it; the sanitizer tree below builds
# file by file, so each file must still stand on its own.
scripts/build.sh build-tests "$strict" -DTAVELNOR_BUILD_TESTS=ON -DTAVELNOR_BUILD_BENCH=ON \
    -DCMAKE_UNITY_BUILD=ON -DTAVELNOR_WINDOWS_QT="$qt_windows"
ctest --test-dir build-tests --output-on-failure --timeout 600

# Everything again under the sanitizers, with clang (whose libFuzzer the fuzz targets need).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
BUILD_TYPE=RelWithDebInfo scripts/build.sh build-sanitize "$strict" -DCMAKE_CXX_COMPILER=clang++ \
    -DTAVELNOR_SANITIZE=ON -DTAVELNOR_BUILD_TESTS=ON -DTAVELNOR_BUILD_FUZZ=ON
ctest --test-dir build-sanitize --output-on-failure --timeout 900
