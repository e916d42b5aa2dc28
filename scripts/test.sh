#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# The program, its tests and the benchmarks (built, not timed here), with the system compiler.
scripts/build.sh build/release -DTAVELNOR_BUILD_TESTS=ON -DTAVELNOR_BUILD_BENCH=ON
ctest --test-dir build/release --output-on-failure --timeout 600

# The fuzzers need clang's libFuzzer; a short seeded run of each is a test of its own.
if command -v clang++ >/dev/null; then
    CXX=clang++ scripts/build.sh build/fuzz -DCMAKE_CXX_COMPILER=clang++ \
        -DTAVELNOR_BUILD_FUZZ=ON -DTAVELNOR_BUILD_TESTS=OFF -DTAVELNOR_BUILD_WINDOW=OFF
    ctest --test-dir build/fuzz --output-on-failure --timeout 600
fi
