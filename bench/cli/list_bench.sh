#!/usr/bin/env bash
# A long list through tavelnor-lookup against the floor of copying the same lines into two
# columns with mawk:
#
#   bench/cli/list_bench.sh TAVELNOR_LOOKUP CLI_BENCH_PLATES [COUNT [RUNS]]
#
# COUNT plates (two million by default) are written once by cli_bench_plates; then both
# commands read them from a file and write to /dev/null, RUNS times each (5 by default),
# taking turns so that a change in machine load hits both alike. Prints the median wall and
# CPU (user + system) time of each and the ratios; the target is tavelnor-lookup within twice
# mawk's time.
set -euo pipefail

if (($# < 2 || $# > 4)); then
    echo "usage: $0 TAVELNOR_LOOKUP CLI_BENCH_PLATES [COUNT [RUNS]]" >&2
    exit 2
fi
program=$1
generator=$2
count=${3:-2000000}
runs=${4:-5}
for file in "$program" "$generator"; do
    [[ -x $file ]] || { echo "$0: not an executable: $file" >&2; exit 2; }
done
[[ $count =~ ^[1-9][0-9]*$ && $runs =~ ^[1-9][0-9]*$ ]] || { echo "$0: COUNT and RUNS must be positive numbers" >&2; exit 2; }
command -v mawk >/dev/null || { echo "$0: mawk is not installed (scripts/setup.sh installs it)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/cli_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
list=$work/plates.txt
"$generator" "$count" >"$list"
export LC_ALL=C.UTF-8

# Both answer the same list once before timing, which also checks the program did the work:
# one row or more per plate.
rows=$("$program" <"$list" | wc -l) || true
floor_rows=$(mawk '{print $0 "\t" $0}' <"$list" | wc -l)
if ((rows < count || floor_rows != count)); then
    echo "$0: expected at least $count rows, got $rows (mawk: $floor_rows)" >&2
    exit 1
fi

# "wall cpu" in seconds for one run of "$@" <list >/dev/null. Exit status 1 (some plate not
# in the table) is the program's normal answer for such a list.
measure() {
    local TIMEFORMAT='%R %U %S' t
    t=$({ time "$@" <"$list" >/dev/null 2>&1 || (($? == 1)); } 2>&1)
    read -r wall user sys <<<"$t"
    mawk -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN {print w, u + s}'
}

program_times=()
floor_times=()
for ((i = 0; i < runs; i++)); do
    program_times+=("$(measure "$program")")
    floor_times+=("$(measure mawk '{print $0 "\t" $0}')")
done

median() { # column N of the lines on standard input
    sort -g -k"$1","$1" | mawk -v c="$1" '{v[NR] = $c} END {print v[int((NR + 1) / 2)]}'
}
pw=$(printf '%s\n' "${program_times[@]}" | median 1)
pc=$(printf '%s\n' "${program_times[@]}" | median 2)
fw=$(printf '%s\n' "${floor_times[@]}" | median 1)
fc=$(printf '%s\n' "${floor_times[@]}" | median 2)

printf 'plates: %s (%s bytes), %s runs each, median seconds\n' "$count" "$(stat -c %s "$list")" "$runs"
printf '%-18s %8s %8s\n' "" wall cpu
printf '%-18s %8.3f %8.3f\n' tavelnor-lookup "$pw" "$pc" "mawk (floor)" "$fw" "$fc"
mawk -v pw="$pw" -v pc="$pc" -v fw="$fw" -v fc="$fc" \
    'BEGIN {printf "%-18s %8.2f %8.2f   (target: at most 2)\n", "ratio", pw / fw, pc / fc}'
