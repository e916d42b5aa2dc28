#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it (needs a display;
# without one: xvfb-run -a scripts/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# Chinese input: Qt 6 talks to ibus by itself and to fcitx5 through this front end.
scripts/setup.sh fcitx5-frontend-qt6
scripts/build.sh build/app -DTAVELNOR_BUILD_TESTS=OFF
exec build/app/window/Project1 "$@"
