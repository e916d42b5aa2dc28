#!/usr/bin/env bash
# prefix.sh make|remove DIR: a Wine prefix in DIR, and its removal (with its wineserver). With
# TAVELNOR_WINE_TEMPLATE naming another prefix, `make` copies that one instead of booting anew.
set -euo pipefail
action=$1
export WINEPREFIX=$2
# shellcheck source=wine_setup.sh
source "$(dirname "$0")/wine_setup.sh"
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
        log=$(mktemp)
        trap 'rm -f "$log"' EXIT
        wine_boot "$WINEPREFIX" "$log" || { echo "FAIL: wineboot made no prefix in $WINEPREFIX twice"; exit 1; }
    fi
    ;;
remove)
    remove
    ;;
esac
