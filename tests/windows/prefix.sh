#!/usr/bin/env bash
# prefix.sh make|remove DIR: a Wine prefix in DIR, and its removal (with its wineserver). With
# TAVELNOR_WINE_TEMPLATE naming another prefix, `make` copies that one instead of booting anew.
set -euo pipefail
action=$1
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=${TAVELNOR_WINE64:-/usr/lib/wine/wine64}
wineserver=${TAVELNOR_WINESERVER:-/usr/lib/wine/wineserver}
template=${TAVELNOR_WINE_TEMPLATE:-}
remove() {
    [ ! -e "$WINEPREFIX" ] || { "$wineserver" --kill 2>/dev/null || true; rm -rf "$WINEPREFIX"; }
}
case $action in
make)
    remove
    if [ -n "$template" ] && [ "$template" != "$WINEPREFIX" ]; then
        [ -f "$template/system.reg" ] || { echo "FAIL: no Wine prefix in $template"; exit 1; }
        cp -a "$template" "$WINEPREFIX"
    else
        "$wine" wineboot --init >/dev/null 2>&1
        # The registry is on disk once the prefix's wineserver has ended.
        "$wineserver" --wait
        [ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: wineboot made no prefix in $WINEPREFIX"; exit 1; }
    fi
    ;;
remove)
    remove
    ;;
esac
