#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   scripts/test.sh           everything, as CI runs it: the release tree (Linux tests, the .deb,
#                             the web page in Chromium, the Python package with pandas, Polars,
#                             DuckDB and Spark, the Windows build under Wine) and a tree
#                             with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
#                             for the tests that run our code, with each fuzzer over its seeds
#                             and for a few seconds (scripts/fuzz.sh fuzzes for longer). Any
#                             sanitizer report fails the run.
#   scripts/test.sh --quick   the lookups, the command line and the window offscreen: the loop
#                             to work in (build-quick/)
# Tests run side by side (ctest -j); those that share something say so in their properties.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(($(nproc) * 2))

# Seconds per phase, printed at the end as a table.
phases=()
phase_started=$(date +%s)
run_started=$phase_started
phase_done() {
    local now
    now=$(date +%s)
    phases+=("$(printf '%-28s %5d s' "$1" $((now - phase_started)))")
    phase_started=$now
}
print_phases() {
    local code=$? p
    echo "--- time per phase"
    for p in "${phases[@]}"; do echo "$p"; done
    echo "$(printf '%-28s %5d s' total $(($(date +%s) - run_started)))"
    return "$code"
}
trap print_phases EXIT

if [ "${1-}" = --quick ]; then
    scripts/setup.sh --quick
    phase_done set-up
    scripts/build.sh build-quick -DTAVELNOR_STRICT_TESTS=ON -DTAVELNOR_BUILD_TESTS=ON \
        -DTAVELNOR_QUICK_TESTS=ON -DCMAKE_UNITY_BUILD=ON
    phase_done build
    ctest --test-dir build-quick --output-on-failure --timeout 600 -j "$jobs"
    phase_done tests
    exit 0
fi

# Qt for Windows, for the Windows build and its tests under Wine: built from Debian's source the
# first time (about half an hour on two cores), then found in ~/.cache/tavelnor. It is the long
# pole of a first run, so it starts as soon as what it needs is installed, and builds while the
# rest is installed and beside the Linux trees and their tests, so that a Linux failure shows
# in minutes.
scripts/setup.sh --windows-qt
mkdir -p build-tests
setsid scripts/windows/qt.sh >build-tests/qt-windows.out 2>build-tests/qt-windows.log &
qt_pid=$!
# Its own process group, so that an ended run takes the compilers with it.
stop_qt() { kill -- "-$qt_pid" 2>/dev/null || true; }
trap 'stop_qt; print_phases' EXIT
scripts/setup.sh --tests
scripts/check_format.sh
phase_done set-up

# A test whose tool is missing fails the configure here instead of dropping out of the run.
strict=-DTAVELNOR_STRICT_TESTS=ON

# The Python package's sdist and wheel, and the venv its tests run in (pyarrow, pandas, Polars,
# DuckDB, PySpark, mypy, auditwheel from PyPI, pinned), kept while its requirements stand.
scripts/python.sh build-python
phase_done "Python venv and package"

# The web page, the lookups compiled to WebAssembly, which the release tree's tests load in
# Chromium; and the JavaScript package over the same module, which they run in Node.
scripts/web.sh --build-only build-web
scripts/js.sh build-js --web build-web
# The program, its tests and the benchmarks (built, not timed here), with the system compiler,
# one translation unit per target as scripts/run.sh builds it; the sanitizer tree below builds
# file by file, so each file must still stand on its own.
scripts/build.sh build-tests "$strict" -DTAVELNOR_BUILD_TESTS=ON -DTAVELNOR_BUILD_BENCH=ON \
    -DCMAKE_UNITY_BUILD=ON -DTAVELNOR_WINDOWS_QT= -DTAVELNOR_WEB_DIR="$PWD/build-web" \
    -DTAVELNOR_JS_DIR="$PWD/build-js" -DTAVELNOR_PYTHON_DIR="$PWD/build-python"
phase_done "release build and web page"

# The sanitizer tree (clang, whose libFuzzer the fuzz targets need) builds and runs its tests
# while the release tree's tests run: most of those wait on X servers, Wine and browsers. Its
# report is printed after theirs. The fuzzers run their seeds and ten seconds each here; the long
# runs are scripts/fuzz.sh's, in the same tree.
sanitize() {
    BUILD_TYPE=RelWithDebInfo nice -n 5 scripts/build.sh build-sanitize "$strict" \
        -DCMAKE_CXX_COMPILER=clang++ -DTAVELNOR_SANITIZE=ON -DTAVELNOR_BUILD_TESTS=ON \
        -DTAVELNOR_BUILD_FUZZ=ON || { echo "FAIL: the sanitizer tree did not build"; return 1; }
    echo "sanitizer tree built after $(($(date +%s) - phase_started)) s"
    local status=0
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0 \
        ctest --test-dir build-sanitize --output-on-failure --timeout 900 -j "$(nproc)" || status=$?
    echo "sanitizer tests ended after $(($(date +%s) - phase_started)) s"
    return "$status"
}
setsid bash -c "$(declare -f sanitize); phase_started=$phase_started strict=$strict; sanitize" \
    >build-tests/sanitize.log 2>&1 &
sanitize_pid=$!
trap 'stop_qt; kill -- "-$sanitize_pid" 2>/dev/null || true; print_phases' EXIT

# With Qt for Windows in the cache already, the Windows tests run with the others.
windows_done=
windows_tests() {
    local qt_windows
    qt_windows=$(tail -n 1 build-tests/qt-windows.out)
    [ -d "$qt_windows" ] || {
        tail -n 40 build-tests/qt-windows.log
        echo "FAIL: Qt for Windows did not build (build-tests/qt-windows.log)"
        exit 1
    }
    # The Wine tests' own Linux helpers come with this configure.
    cmake -S . -B build-tests -DTAVELNOR_WINDOWS_QT="$qt_windows" >/dev/null
    cmake --build build-tests --parallel "$(nproc)"
    windows_done=1
}
if ! kill -0 "$qt_pid" 2>/dev/null; then
    wait "$qt_pid" || true
    windows_tests
fi
ctest --test-dir build-tests --output-on-failure --timeout 600 -j "$jobs"
phase_done "release tests${windows_done:+ (with Windows)}"

sanitize_status=0
wait "$sanitize_pid" || sanitize_status=$?
echo "--- the sanitizer tree (build-tests/sanitize.log)"
cat build-tests/sanitize.log
phase_done "sanitizer tree (rest)"
[ "$sanitize_status" -eq 0 ] || exit "$sanitize_status"

# Otherwise the Windows build and its tests under Wine once Qt for Windows is built.
if [ -z "$windows_done" ]; then
    wait "$qt_pid" || true
    phase_done "Qt for Windows (rest)"
    windows_tests
    ctest --test-dir build-tests --output-on-failure --timeout 600 -j "$jobs" -L windows
    phase_done "Windows build and Wine tests"
fi
trap print_phases EXIT
