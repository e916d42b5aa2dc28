#!/usr/bin/env bash
# Installs what is missing on Debian/Ubuntu, skipping what is there.
#   scripts/setup.sh          what building and running the program need
#   scripts/setup.sh --quick  that, and what the quick test loop adds (scripts/test.sh --quick)
#   scripts/setup.sh --tests  that, and what every test adds
#   scripts/setup.sh --fuzz   the run set and the fuzzers' compiler (scripts/fuzz.sh)
#   scripts/setup.sh --python only what building the Python package needs (scripts/python.sh)
#   scripts/setup.sh --windows-qt
#                             the run set and what building Qt for Windows needs, so that the
#                             test run can start that long build before the rest is installed
set -euo pipefail

# Building and running: compiler and build tools, Qt's base development files (and libxcb's, for
# the one X call of our own, the dark frame), one CJK font
# that draws the window as designed, a virtual X server for machines without a display, and
# the fcitx5 front end for Chinese input (Qt's own GUI library carries the ibus one).
run_packages=(
    cmake ninja-build g++ qt6-base-dev libxcb1-dev fonts-arphic-uming
    xvfb xauth fcitx5-frontend-qt6
)

# The quick loop (lookups, command line, the window offscreen): the test library, Qt's
# translations and the second CJK face the form falls back on.
quick_packages=(libgtest-dev qt6-translations-l10n fontconfig fonts-noto-cjk)

# Building Qt for Windows (scripts/windows/qt.sh): MinGW, and what fetching Qt's source and
# writing its notices use.
windows_qt_packages=(binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64 dpkg-dev xz-utils python3)

# The sanitizer and fuzzing compiler, with its runtimes (only recommended by clang).
fuzz_packages=(clang libclang-rt-dev)

# The Python package's build (scripts/python.sh): a venv for Debian's Python 3, its headers,
# which the extension module compiles against, and the compiler and build tools.
python_packages=(python3-venv python3-dev g++ cmake ninja-build)

# The tests: the sanitizer and fuzzing compiler, format check, the benchmark library, X tools and
# screenshots, a Wayland compositor, the screen-reader bus and client, the package checkers and
# pkg-config (the C interface's packages are built against as a user builds against them),
# mawk and man for the command line's benchmark and manual page; for the Windows build, Qt for
# Windows's set, the installer tool, Wine to try both (with the Chinese locale's data, for code
# page 936) and the clipboard tool the Wine tests read answers with; the web page's browsers
# and their drivers: Chromium's, WebKitGTK's (with the GObject bindings the tests' one-window
# WebKit browser is written with) and Firefox ESR (driven by puppeteer-core from npm), and
# Selenium; the Python package's set and the Java runtime PySpark starts. Like the rest of this
# set they install while Qt for Windows builds (scripts/test.sh).
test_packages=(
    "${windows_qt_packages[@]}" "${python_packages[@]}" openjdk-17-jre-headless
    "${fuzz_packages[@]}" clang-format
    libbenchmark-dev libx11-dev
    x11-utils xdotool imagemagick
    weston xwayland qt6-wayland
    at-spi2-core python3-pyatspi dbus
    appstream desktop-file-utils file lintian pkgconf
    mawk man-db gzip
    nsis wine64 locales xclip zip unzip
    chromium chromium-driver python3-selenium
    webkit2gtk-driver gir1.2-webkit2-4.1 gir1.2-gtk-3.0 python3-gi firefox-esr
)
# The web page's tests fetch axe-core and puppeteer-core with npm by their lockfile, and the
# JavaScript package's tests TypeScript and esbuild by theirs (tests/js/consumer); the package's
# tests run on this node. A node from elsewhere (NodeSource's) carries its own npm and conflicts
# with Debian's.
command -v npm >/dev/null || test_packages+=(npm)

missing() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
updated=
# apt_install packages...: the missing ones, with one package-list update. Neither the program
# nor its tests need their packages' recommendations (a quarter more packages, among them a
# second LLVM, Ghostscript, GStreamer and system daemons).
apt_install() {
    local p
    mapfile -t p < <(missing "$@")
    ((${#p[@]})) || return 0
    echo "Installing: ${p[*]}"
    [ -n "$updated" ] || "${sudo[@]}" apt-get update -qq
    updated=1
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${p[@]}"
}

if [ "${1-}" = --python ]; then
    apt_install "${python_packages[@]}"
    exit 0
fi
apt_install "${run_packages[@]}"
case ${1-} in
--quick) apt_install "${quick_packages[@]}" ;;
--tests) apt_install "${quick_packages[@]}" "${test_packages[@]}" ;;
--windows-qt) apt_install "${windows_qt_packages[@]}" ;;
--fuzz) apt_install "${fuzz_packages[@]}" ;;
esac
