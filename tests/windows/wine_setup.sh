# Wine's settings for the tests of the Windows build, and the boot of a new prefix: the one
# place for both. Sourced (bash) by wine.sh, prefix.sh and the tavelnor-lookup wrapper
# (lookup_under_wine.sh.in); needs nothing else. It gives:
#   $wine, $wineserver    Debian's wine64 loader (64-bit programs only; no i386 multiarch) and
#                         wineserver, unless TAVELNOR_WINE64 and TAVELNOR_WINESERVER name others
#   WINEDEBUG, WINEDLLOVERRIDES
#                         exported: Wine's own debug output off, no prompt to install Mono or
#                         Gecko (which nothing here needs), and no menu entries written into the
#                         home folder outside the prefix for the Start-menu links
#   wine_boot PREFIX LOG  boots a new prefix in the folder PREFIX (its registry on disk when it
#                         returns), Wine's output appended to LOG; a failed boot is tried once
#                         more from scratch, the first failure shown; returns 1 after two

# shellcheck shell=bash disable=SC2034 # the scripts that source this read $wine and $wineserver
wine=${TAVELNOR_WINE64:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
wineserver=${TAVELNOR_WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver)}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

wine_boot() {
    local prefix=$1 log=$2 try
    for try in 1 2; do
        # The registry is on disk once the prefix's wineserver has ended.
        if WINEPREFIX=$prefix "$wine" wineboot --init >>"$log" 2>&1 && WINEPREFIX=$prefix "$wineserver" --wait &&
            [ -f "$prefix/system.reg" ]; then
            return 0
        fi
        # Wine's own first start of a prefix failed here once in many runs, beside heavy tests
        # ("could not load kernel32.dll"); a second boot from scratch tells that apart from a
        # lasting fault, and the first failure stays in the output.
        echo "wineboot failed (try $try of 2): $(tail -n 3 "$log")"
        WINEPREFIX=$prefix "$wineserver" --kill 2>/dev/null || true
        rm -rf "$prefix"
    done
    return 1
}
