#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it (needs a display;
# without one: xvfb-run -a scripts/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build/release -DTAVELNOR_BUILD_TESTS=OFF
exec build/release/window/Project1 "$@"
