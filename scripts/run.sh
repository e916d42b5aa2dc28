#!/usr/bin/env bash
# Installs what is missing, builds the program into build/ and starts it. Without a display the
# program says so in one line and ends with 1; the set-up installs xvfb, so then run it on a
# virtual X server: xvfb-run -a scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The program and tavelnor-lookup only: no tests, no benchmarks. One translation unit per
# target parses Qt's headers once, which halves a first build.
scripts/build.sh build -DTAVELNOR_BUILD_TESTS=OFF -DTAVELNOR_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON
exec build/window/Project1 "$@"
