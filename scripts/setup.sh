#!/usr/bin/env bash
# Installs what building, running and testing need on Debian/Ubuntu, skipping what is there.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-dev clang-format pkg-config
    libgtest-dev libbenchmark-dev libx11-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
    fontconfig fonts-arphic-uming fonts-noto-cjk
    xvfb xauth x11-utils xdotool imagemagick
    weston xwayland qt6-wayland libxcb1-dev
    at-spi2-core python3-pyatspi dbus
    appstream desktop-file-utils dpkg-dev file lintian
    binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64
    mawk man-db gzip
)

# Extra packages named on the command line are installed too (scripts/run.sh adds the
# fcitx5 front end for Qt 6; the ibus one comes with Qt's own GUI library).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi
