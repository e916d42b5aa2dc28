#!/usr/bin/env bash
# Start-up time and peak memory of a Qt program against a floor program, on a private Xvfb:
#
#   bench/startup/startup.sh PROGRAM FLOOR [RUNS]      (RUNS defaults to 20)
#
# Each run launches one of them through startup_mapwait (found next to FLOOR, or given as
# $MAPWAIT), which reports the milliseconds from launch until its window is mapped, the CPU
# time and the VmHWM (peak resident memory) at that moment, and then ends it. Program and
# floor alternate, so a change in machine load hits both alike; one unmeasured run of each
# first warms the file and font caches. Both get the same environment, built from nothing.
set -euo pipefail

if (($# < 2 || $# > 3)); then
    echo "usage: $0 PROGRAM FLOOR [RUNS]" >&2
    exit 2
fi
program=$(realpath "$1")
floor=$(realpath "$2")
runs=${3:-20}
mapwait=${MAPWAIT:-$(dirname "$floor")/startup_mapwait}
limit=1.15

for file in "$program" "$floor" "$mapwait"; do
    [[ -x $file ]] || { echo "$0: not an executable: $file" >&2; exit 2; }
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "$0: RUNS must be a positive number" >&2; exit 2; }
for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/startup.XXXXXX")
xvfb_pid=
run_pid=
cleanup() {
    # The helper ends its program when told to stop; then the server can go.
    for pid in $run_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb picks a free display itself and writes its number to the -displayfd descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display=
for _ in $(seq 200); do
    if [[ -s $work/display ]] && display=":$(tr -d '[:space:]' <"$work/display")" \
        && DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
        break
    fi
    display=
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
done
if [[ -z $display ]]; then
    echo "$0: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

runtime=$work/runtime
mkdir -m 700 "$runtime"
# Nothing from the caller's environment (QT_*, a session bus, a theme) reaches either program.
clean_env=(env -i "PATH=$PATH" "HOME=$HOME" "LANG=${LANG:-C.UTF-8}" "DISPLAY=$display"
    "XDG_RUNTIME_DIR=$runtime" QT_QPA_PLATFORM=xcb)

# measure NAME EXE: one run; sets $result to "map_ms cpu_ms vmhwm_kB vmrss_kB" and appends it
# to $work/NAME. The helper runs in the background so that a signal reaches our trap at once.
measure() {
    local name=$1 exe=$2
    "${clean_env[@]}" "$mapwait" --timeout 30 -- "$exe" >"$work/run.out" 2>"$work/run.err" &
    run_pid=$!
    if ! wait "$run_pid"; then
        run_pid=
        echo "$0: $name run failed:" >&2
        cat "$work/run.err" >&2
        exit 1
    fi
    run_pid=
    result=$(<"$work/run.out")
    echo "$result" >>"$work/$name"
}

echo "display $display, $runs runs each, program $program, floor $floor"
measure program "$program"
measure floor "$floor"
: >"$work/program"
: >"$work/floor"

printf '%4s  %-7s %9s %9s %10s %10s\n' run what map_ms cpu_ms VmHWM_kB VmRSS_kB
for ((i = 1; i <= runs; ++i)); do
    for name in program floor; do
        if [[ $name == program ]]; then exe=$program; else exe=$floor; fi
        measure "$name" "$exe"
        read -r map cpu hwm rss <<<"$result"
        printf '%4d  %-7s %9.1f %9.1f %10d %10d\n' "$i" "$name" "$map" "$cpu" "$hwm" "$rss"
    done
done

# field FILE N: the Nth field of every line, sorted numerically.
field() { awk -v n="$2" '{ print $n }' "$1" | sort -g; }
median() { awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for name in program floor; do
    declare "${name}_map=$(field "$work/$name" 1 | median)"
    declare "${name}_map_min=$(field "$work/$name" 1 | head -n1)"
    declare "${name}_cpu=$(field "$work/$name" 2 | median)"
    declare "${name}_hwm=$(field "$work/$name" 3 | median)"
done

echo
awk -v pm="$program_map" -v pn="$program_map_min" -v pc="$program_cpu" -v ph="$program_hwm" \
    -v fm="$floor_map" -v fn="$floor_map_min" -v fc="$floor_cpu" -v fh="$floor_hwm" -v limit="$limit" '
    function verdict(r) { return r <= limit ? "within" : "MISSES" }
    BEGIN {
        printf "%-22s %10s %10s %8s\n", "", "program", "floor", "ratio"
        printf "%-22s %10.1f %10.1f %8.3f  %s %.2fx\n", "map ms (median)", pm, fm, pm / fm, verdict(pm / fm), limit
        printf "%-22s %10.1f %10.1f %8.3f\n", "map ms (min)", pn, fn, pn / fn
        printf "%-22s %10.1f %10.1f %8.3f\n", "cpu ms at map (median)", pc, fc, pc / fc
        printf "%-22s %10.1f %10.1f %8.3f  %s %.2fx\n", "VmHWM MB (median)", ph / 1024, fh / 1024, ph / fh, verdict(ph / fh), limit
    }'
