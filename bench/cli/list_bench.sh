#!/usr/bin/env bash
# A long list through tavelnor-lookup against mawk copying the same lines into two columns,
# and against the floor of moving the bytes at all:
#
#   bench/cli/list_bench.sh [--json] TAVELNOR_LOOKUP CLI_BENCH_PLATES [COUNT [RUNS]]
#
# With --json the list holds plates of every kind (cli_bench_plates --kinds) and the program
# answers it with --json, one object a line; the target is then mawk's time at most.
#
# COUNT plates (two million by default) are written once by cli_bench_plates. Then, RUNS times
# (5 by default) and always in the same turn, so that a change in the machine's load hits all
# alike: tavelnor-lookup answers them, mawk '{print $0 "\t" $0}' copies them, cat reads them,
# and cat reads a file as long as the program's answers; each from a file into /dev/null.
# Prints the median wall and CPU (user + system) time of each, and the median of the run by
# run ratios of tavelnor-lookup to mawk; the target is at most 0.5.
set -euo pipefail

json=
if [[ ${1-} == --json ]]; then
    json=1
    shift
fi
if (($# < 2 || $# > 4)); then
    echo "usage: $0 [--json] TAVELNOR_LOOKUP CLI_BENCH_PLATES [COUNT [RUNS]]" >&2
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
answers=$work/answers.txt
if [[ -n $json ]]; then
    "$generator" "$count" --kinds >"$list"
    options=(--json)
    target=1.0
else
    "$generator" "$count" >"$list"
    options=()
    target=0.5
fi
export LC_ALL=C.UTF-8

# The program's answers, kept as the file the last floor reads; they also show that it did
# the work: one row or more per plate.
"$program" "${options[@]}" <"$list" >"$answers" || (($? == 1))
rows=$(wc -l <"$answers")
floor_rows=$(mawk '{print $0 "\t" $0}' <"$list" | wc -l)
if ((rows < count || floor_rows != count)); then
    echo "$0: expected at least $count rows, got $rows (mawk: $floor_rows)" >&2
    exit 1
fi

# "wall cpu" in seconds for one run of "$@" <INPUT >/dev/null. Exit status 1 (some plate not
# in the table) is the program's normal answer for such a list.
measure() {
    local input=$1 TIMEFORMAT='%R %U %S' t
    shift
    t=$({ time "$@" <"$input" >/dev/null 2>&1 || (($? == 1)); } 2>&1)
    read -r wall user sys <<<"$t"
    mawk -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN {print w, u + s}'
}

: >"$work/times"
for ((i = 0; i < runs; i++)); do
    p=$(measure "$list" "$program" "${options[@]}")
    m=$(measure "$list" mawk '{print $0 "\t" $0}')
    ci=$(measure "$list" cat)
    co=$(measure "$answers" cat)
    echo "$p $m $ci $co" >>"$work/times"
done

# Medians of each column (program wall, cpu, mawk wall, cpu, cat in wall, cpu, cat out wall,
# cpu) and of the two ratios taken run by run.
mawk -v target="$target" -v count="$count" -v in_bytes="$(stat -c %s "$list")" -v out_bytes="$(stat -c %s "$answers")" '
function median(column,    i, n, v, j, t) {
    n = NR
    for (i = 1; i <= n; i++) v[i] = column == "rw" ? ratio_w[i] : column == "rc" ? ratio_c[i] : cell[i, column]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
{
    for (c = 1; c <= 8; c++) cell[NR, c] = $c
    ratio_w[NR] = $3 > 0 ? $1 / $3 : 0
    ratio_c[NR] = $4 > 0 ? $2 / $4 : 0
}
END {
    printf "plates: %d (%d bytes in, %d bytes of answers out), %d runs each in turn, median seconds\n", count, in_bytes, out_bytes, NR
    printf "%-34s %8s %8s\n", "", "wall", "cpu"
    printf "%-34s %8.3f %8.3f\n", "tavelnor-lookup" (target == 1.0 ? " --json" : ""), median(1), median(2)
    printf "%-34s %8.3f %8.3f\n", "mawk {print $0 \"\\t\" $0}", median(3), median(4)
    printf "%-34s %8.3f %8.3f\n", "floor: cat of the list", median(5), median(6)
    printf "%-34s %8.3f %8.3f\n", "floor: cat of as long an output", median(7), median(8)
    printf "%-34s %8.2f %8.2f   (target: at most %s)\n", "tavelnor-lookup / mawk, run by run", median("rw"), median("rc"), target
}' "$work/times"
