# Wine for the tests of the Windows build. Sourced after ../processes.sh (bash, set -euo
# pipefail); with wine_setup.sh's settings, $wine and $wineserver, it gives:
#   wine_fresh_prefix     a new Wine prefix in $scratch/prefix (a copy of the one in
#                         TAVELNOR_WINE_TEMPLATE when set, else booted); its programs and
#                         wineserver are stopped when the script ends
#   wine_settle           waits until the prefix's programs have ended and the registry is on disk
#   wine_keep_server      keeps the prefix's wineserver running until the script ends
#   wine_unmanaged        has Wine place and frame the prefix's windows itself, as Windows does
#   winepath_of PATH      the Windows name of a file in the prefix
#   wine_start EXE [ARG...]
#                         starts a Windows program in the background ($started_pid)
#   wine_window PATTERN   waits up to 60 s for a visible window whose name matches PATTERN
#                         and puts its id in $window
# Wine's own debug output is off; a failing script shows the programs' output from $wine_log.

# shellcheck shell=bash disable=SC2034,SC2154 # wine_log is read by the scripts; scratch is processes.sh's
# shellcheck source=wine_setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_setup.sh"
[ -x "$wine" ] || fail "no wine64 at $wine"
[ -x "$wineserver" ] || fail "no wineserver at $wineserver"
wine_prefix=
wine_log=$scratch/wine.log
: >"$wine_log"

wine_fresh_prefix() {
    wine_prefix=$scratch/prefix
    export WINEPREFIX=$wine_prefix
    if [ -n "${TAVELNOR_WINE_TEMPLATE:-}" ]; then
        [ -f "$TAVELNOR_WINE_TEMPLATE/system.reg" ] ||
            fail "no Wine prefix in $TAVELNOR_WINE_TEMPLATE (the test windows_prefix_make makes it)"
        cp -a "$TAVELNOR_WINE_TEMPLATE" "$wine_prefix"
        return
    fi
    wine_boot "$wine_prefix" "$wine_log" || fail "wineboot failed twice"
}

# Waits until every program of the prefix has ended and its wineserver with them, which writes
# the registry out as it goes.
wine_settle() {
    "$wineserver" --wait
}

# A script that runs many short programs one after another keeps one wineserver for them all.
# Otherwise each program's end lets the server end a few seconds later, and a program that
# starts just then may lose it (a step failed once with "wine client error:0: recvmsg:
# connection reset by peer").
# wine_settle would wait for ever after this.
wine_keep_server() {
    "$wineserver" --persistent || fail "wineserver did not start: $(tail -n 5 "$wine_log")"
}

# Xvfb has no window manager, yet by default Wine leaves the windows to one, and then every
# window hidden costs about 2 s (the soak's 59 closes took 122 s of its 200). The Qt Test suites
# drive the form with Qt's own events and look at nothing a window manager would change, so
# they run without one; the tests that read the window as X has it keep Wine's default.
wine_unmanaged() {
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$wine_log" 2>&1 ||
        fail "Wine's setting for windows without a window manager was not taken: $(tail -n 3 "$wine_log")"
}

winepath_of() {
    "$wine" winepath -w "$1" 2>>"$wine_log" | tr -d '\r'
}

wine_start() {
    start "$wine" "$@" >>"$wine_log" 2>&1
}

# The prefix's wineserver (started by the first Wine program) and whatever still runs in it
# end with the script, before processes.sh removes the scratch folder.
wine_finish() {
    local code=$?
    [ -z "$wine_prefix" ] || WINEPREFIX=$wine_prefix "$wineserver" --kill 2>/dev/null || true
    # finish takes the script's status from $?; under set -e the subshell's failure would end
    # the script here instead, without its logs, stopping and clean-up.
    set +e
    (exit "$code")
    finish
}
trap wine_finish EXIT

# xdotool's own --sync search ends with an X error when one of Wine's short-lived helper
# windows goes away while it looks at it; asked again, it looks at the windows there now.
visible_window() {
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$window" ]
}
wine_window() { wait_until 600 visible_window "$1"; }
