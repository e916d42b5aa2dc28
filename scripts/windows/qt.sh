#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (static, Release, MinGW-w64 with POSIX threads) from Debian's own
# qt6-base source, the same release as the host's Qt tools, and prints the install prefix on the
# last line of its output. The result is kept in a cache outside the clone, keyed by the Qt
# release and the options below, so a second run finds it at once.
#
# Environment: TAVELNOR_CACHE (default ${XDG_CACHE_HOME:-$HOME/.cache}/tavelnor),
#              TAVELNOR_QT_JOBS (default: the number of cores).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

cache=${TAVELNOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavelnor}
jobs=${TAVELNOR_QT_JOBS:-$(nproc)}
triplet=x86_64-w64-mingw32
cc=$triplet-gcc-posix
cxx=$triplet-g++-posix

# The host's moc, rcc and uic generate code for the target, so the source must be their release.
deb_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null) || {
    echo "windows: qt6-base-dev-tools (the host's Qt tools) is not installed" >&2
    exit 1
}
qt_version=${deb_version%%+*}
host_cmake_dir=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/cmake/Qt6/Qt6Config.cmake$')")")

# Only what the program and its tests use: Core, Gui, Widgets, Test and the Windows platform
# plugin, with Qt's bundled zlib, PCRE2, HarfBuzz and libpng (the icon). Fonts come from
# DirectWrite/GDI, so no FreeType (and with it no offscreen plugin). Debian's source drops
# src/3rdparty/wintab, hence no tablet events.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    -DFEATURE_ico=ON -DFEATURE_png=ON -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF
    # The DirectWrite font database is built only with Direct2D, yet the Windows plugin asks
    # for it whenever directwrite3 is on; the program uses the default GDI one.
    -DFEATURE_directwrite3=OFF
    -DFEATURE_testlib=ON -DFEATURE_widgets=ON
    # OpenGL goes through its input, not FEATURE_opengl: that one alone leaves dynamic OpenGL
    # on, and the Windows plugin then compiles its dynamicgl branch without OpenGL.
    -DINPUT_opengl=no
    # Widgets, dialogs and document formats the form never shows. Input methods and
    # accessibility stay: Wine cannot try them, but a Windows user needs both. The input dialog
    # stays too: the Windows style includes its header whatever the configuration.
    -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_toolbox=OFF
    -DFEATURE_splashscreen=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF
    -DFEATURE_fontcombobox=OFF -DFEATURE_filedialog=OFF -DFEATURE_wizard=OFF
    -DFEATURE_progressdialog=OFF -DFEATURE_errormessage=OFF
    -DFEATURE_keysequenceedit=OFF -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF
    -DFEATURE_syntaxhighlighter=OFF -DFEATURE_undoview=OFF -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_textbrowser=OFF -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF
    -DFEATURE_undogroup=OFF -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF
    -DFEATURE_systemtrayicon=OFF -DFEATURE_sessionmanager=OFF -DFEATURE_imageformat_ppm=OFF
    -DFEATURE_imageformat_xbm=OFF -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF
    -DFEATURE_jalalicalendar=OFF -DFEATURE_hijricalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
)
# The cross-compiling half of the configure line; with the options, all that the key covers.
cross=(
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_RC_COMPILER="$triplet-windres"
    -DCMAKE_FIND_ROOT_PATH="/usr/$triplet"
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY
    -DQT_HOST_PATH=/usr
)

# The key: everything that changes what is built or installed: Qt's Debian release, the
# configure line, the MinGW compilers, binutils and runtime (headers, import libraries,
# winpthreads) by their package versions, and the notices script that writes into the prefix.
mingw_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev mingw-w64-common)
key=$({
    echo "$deb_version"
    printf '%s\n' "${cross[@]}" "${options[@]}"
    dpkg-query -W -f='${Package} ${Version}\n' "${mingw_packages[@]}" 2>&1
    "$cxx" --version | head -n1
    sha256sum <"$here/qt-notices.py"
} | sha256sum | cut -c1-12)
prefix=$cache/qt-win-$qt_version-$key

# One run at a time builds into the cache: a second waits here and then finds the result.
mkdir -p "$cache"
exec 9>"$cache/.qt-win.lock"
if ! flock -n 9; then
    echo "windows: another run is building Qt for Windows in $cache; waiting for it" >&2
    flock 9
fi

src_root=$cache/src
src=$src_root/qt6-base-$deb_version
fetch_source() {
    if [ ! -f "$src/.unpacked" ]; then
        mkdir -p "$src_root"
        "$here/fetch-source.sh" qt6-base "$deb_version" "$src_root" "$src"
    fi
}
# The licence texts the packages carry, from the source the build used. Written beside their
# place and renamed into it, so that an interrupted run never leaves them half written.
notices=$prefix/share/tavelnor/licenses
write_notices() {
    local tmp=$notices.tmp.$$
    rm -rf "$tmp"
    mkdir -p "$(dirname "$notices")"
    python3 "$here/qt-notices.py" "$src" "$tmp" "$deb_version" "${options[@]}"
    rm -rf "$notices"
    mv "$tmp" "$notices"
}

# Builds for other keys (an earlier Qt release, other options or compilers) are not used any
# more; say so, once the current one is in place, so that their space can be given back.
report_stale() {
    local old
    for old in "$cache"/qt-win-* "$cache"/build/qt-win-*; do
        [ -e "$old" ] || continue
        case $old in "$prefix" | "$cache/build/qt-win-$qt_version-$key") continue ;; esac
        echo "windows: not used any more (another Qt release or options): $old ($(du -sh "$old" | cut -f1)); remove it to free the space" >&2
    done
}

if [ -f "$prefix/.complete" ]; then
    if [ ! -f "$notices/qt-build.txt" ]; then
        fetch_source
        write_notices
    fi
    echo "windows: Qt $qt_version for Windows found in $prefix" >&2
    report_stale
    echo "$prefix"
    exit 0
fi

fetch_source

build=$cache/build/qt-win-$qt_version-$key
mkdir -p "$build"
started=$(date +%s)
echo "windows: configuring Qt $qt_version for $triplet in $build" >&2
cmake -S "$src" -B "$build" -G Ninja "${cross[@]}" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$build/configure.log" 2>&1 || {
    tail -n 40 "$build/configure.log" >&2
    exit 1
}
configured=$(date +%s)
echo "windows: configured in $((configured - started)) s; building (ninja shows [done/total])" >&2
# Ninja's own [done/total] lines are the progress; they go to stderr so stdout stays the prefix.
cmake --build "$build" --parallel "$jobs" >&2
rm -rf "$prefix"
cmake --install "$build" >"$build/install.log"
write_notices
built=$(date +%s)
printf 'configure %s s, build and install %s s, %s\n' "$((configured - started))" \
    "$((built - configured))" "$(date -u +%FT%TZ)" >"$prefix/.build-time"
touch "$prefix/.complete"
echo "windows: Qt $qt_version built in $((built - started)) s, installed in $prefix" >&2
report_stale
echo "$prefix"
