#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Without a display the program
# says so in one line and ends with 1; the set-up installs xvfb, so then run it on a virtual
# X server: xvfb-run -a scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# Chinese input: Qt 6 talks to ibus by itself and to fcitx5 through this front end.
scripts/setup.sh fcitx5-frontend-qt6
scripts/build.sh build/app -DTAVELNOR_BUILD_TESTS=OFF
exec build/app/window/Project1 "$@"
