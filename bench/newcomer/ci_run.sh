#!/usr/bin/env bash
# The whole test run on a new machine, timed: a fresh minimal Debian root (no packages beyond
# debootstrap's minbase, an empty home, so no Qt-for-Windows cache), a clean clone of the
# committed HEAD, then `CI=true bash .ci/run` inside it (chroot) with no standard input, as CI
# runs it. Prints the exit status, the wall time and the run's own phase table.
#
#   bench/newcomer/ci_run.sh [--qt-cache DIR] [WORKDIR]
#                               (as root; WORKDIR defaults to /var/tmp/newcomer)
# --qt-cache DIR puts a built Qt for Windows (a qt-win-* folder of scripts/windows/qt.sh's cache)
# into the root's cache first: a quicker run that tries the package set without that build.
#
# The run's output goes to WORKDIR/ci-<time>.log; its logs (the Qt-for-Windows build, the sanitizer
# tree, CTest's) are copied to WORKDIR/ci-logs/ before the root is removed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
qt_cache=
if [ "${1-}" = --qt-cache ]; then
    qt_cache=$(realpath "$2")
    [ -f "$qt_cache/.complete" ] || { echo "no built Qt for Windows in $qt_cache" >&2; exit 2; }
    shift 2
fi
work=${1:-/var/tmp/newcomer}
# shellcheck source=root.sh
. "$repo/bench/newcomer/root.sh"
ensure_base
fresh_root
if [ -n "$qt_cache" ]; then
    mkdir -p "$root/root/.cache/tavelnor"
    cp -a "$qt_cache" "$root/root/.cache/tavelnor/"
fi

keep_logs() {
    rm -rf "$work/ci-logs"
    mkdir -p "$work/ci-logs"
    local f
    for f in build-tests/qt-windows.log build-tests/sanitize.log \
        build-tests/Testing/Temporary/LastTest.log build-sanitize/Testing/Temporary/LastTest.log; do
        [ -f "$root/src/tavelnor/$f" ] && cp "$root/src/tavelnor/$f" "$work/ci-logs/${f//\//_}"
    done
    return 0
}
trap 'keep_logs; cleanup' EXIT

log=$work/ci-$(date +%Y%m%dT%H%M%S).log
start=$(date +%s.%N)
status=0
in_root env CI=true bash -c 'cd /src/tavelnor && exec bash .ci/run' </dev/null >"$log" 2>&1 || status=$?
end=$(date +%s.%N)
sed -n '/^--- time per phase/,$p' "$log"
printf 'new machine: .ci/run exited %d after %s s (log: %s)\n' "$status" "$(elapsed "$start" "$end")" "$log"
exit "$status"
