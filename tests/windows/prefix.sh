#!/usr/bin/env bash
# prefix.sh make|remove DIR: a fresh Wine prefix shared by the tests of one fixture, and its
# removal (with its wineserver) afterwards.
set -euo pipefail
action=$1
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=${TAVELNOR_WINE64:-/usr/lib/wine/wine64}
wineserver=${TAVELNOR_WINESERVER:-/usr/lib/wine/wineserver}
case $action in
make)
    [ ! -e "$WINEPREFIX" ] || { "$wineserver" --kill 2>/dev/null || true; rm -rf "$WINEPREFIX"; }
    "$wine" wineboot --init >/dev/null 2>&1
    "$wineserver" --wait
    ;;
remove)
    [ ! -e "$WINEPREFIX" ] || "$wineserver" --kill 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    ;;
esac
