#!/usr/bin/env bash
# A newcomer's first run, timed: a minimal Debian root (debootstrap --variant=minbase), this
# machine's apt sources, a clean clone of the repository's committed HEAD, then the README's
# scripts/run.sh inside the root, shown on an X server outside it. Prints the seconds until the
# window is on the screen, the packages and megabytes the run added, and, in a second fresh
# root, how the same work splits into package download, unpacking and the build.
#
#   bench/newcomer/newcomer.sh [WORKDIR]     (as root; WORKDIR defaults to /var/tmp/newcomer)
#
# The minimal root is made once and kept in WORKDIR/base; each run works on a copy of it.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-/var/tmp/newcomer}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "needs $tool (xvfb, xdotool)" >&2; exit 2; }
done
. "$repo/bench/newcomer/root.sh"
ensure_base

xvfb_pid=
stop_xvfb() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}
trap 'stop_xvfb; cleanup' EXIT

usr_mb() { du -sm "$root/usr" | cut -f1; }
packages() { in_root dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'; }

# 1. The whole run, as the README says it.
fresh_root x11
n=$(( $$ % 50 + 150 ))
# -noreset: each poll below is a connection, and the last client leaving would reset the server.
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
before_packages=$(packages)
before_mb=$(usr_mb)
start=$(date +%s.%N)
in_root env DISPLAY=":$n" bash -c 'cd /src/tavelnor && scripts/run.sh' >"$work/run.log" 2>&1 &
run_pid=$!
shown=
while kill -0 "$run_pid" 2>/dev/null; do
    if DISPLAY=":$n" xdotool search --onlyvisible --name '^Tavelnor' >/dev/null 2>&1; then
        shown=$(date +%s.%N)
        break
    fi
    sleep 0.2
done
[ -n "$shown" ] || { echo "the window never appeared; see $work/run.log" >&2; tail -n 20 "$work/run.log" >&2; exit 1; }
stop_root_processes
wait "$run_pid" 2>/dev/null || true
printf 'window shown after %s s\n' "$(elapsed "$start" "$shown")"
printf 'packages added: %d (%d MB under /usr)\n' "$(( $(packages) - before_packages ))" "$(( $(usr_mb) - before_mb ))"
if grep -qE '^(Unpacking|Setting up) (clang|libgtest|lintian|weston|mingw|g\+\+-mingw|python3-pyatspi|imagemagick|libbenchmark)' "$work/run.log" 2>/dev/null ||
    in_root dpkg-query -W clang lintian weston libgtest-dev python3-pyatspi 2>/dev/null | grep -q .; then
    echo "a test-only package was installed" >&2
    exit 1
fi

# 2. The same work in stages, in a fresh root: package lists, download, unpacking, build.
stop_xvfb
fresh_root x11
stage() {
    local name=$1 t0 t1
    shift
    t0=$(date +%s.%N)
    in_root bash -c "$*" >>"$work/stages.log" 2>&1
    t1=$(date +%s.%N)
    printf '  %-28s %6s s\n' "$name" "$(elapsed "$t0" "$t1")"
}
: >"$work/stages.log"
list=$(sed -n '/^run_packages=(/,/^)/p' "$repo/scripts/setup.sh" | sed '1d;$d' | tr '\n' ' ')
echo "stages:"
stage "apt-get update" apt-get update -qq
stage "download" DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends --download-only $list
stage "unpack and configure" DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $list
stage "build (as scripts/run.sh)" "cd /src/tavelnor && $(sed -n 's/^\(scripts\/build.sh .*\)$/\1/p' "$repo/scripts/run.sh")"
