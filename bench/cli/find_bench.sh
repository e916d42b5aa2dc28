#!/usr/bin/env bash
# tavelnor-lookup --find on 100 MB of Chinese text against GNU grep with PCRE looking for an
# abbreviation followed by a capital letter:
#
#   bench/cli/find_bench.sh TAVELNOR_LOOKUP CLI_BENCH_TEXT [MEGABYTES [RUNS]]
#
# Two texts from cli_bench_text (a fixed seed): one with a plate every 4 lines, one with none.
# On each, the two commands take turns, RUNS times each (5), both writing to a file: GNU grep
# stops at its first match when its output is /dev/null. Prints the medians of wall and CPU
# time and the median of the run-by-run ratios of --find's time to grep's. The targets: with
# plates, at most 2 (half grep's speed); with none, at most 1.
set -euo pipefail

if (($# < 2)); then
    echo "usage: $0 TAVELNOR_LOOKUP CLI_BENCH_TEXT [MEGABYTES [RUNS]]" >&2
    exit 2
fi
program=$1
generator=$2
megabytes=${3:-100}
runs=${4:-5}
for file in "$program" "$generator"; do
    [[ -x $file ]] || { echo "$0: not an executable: $file" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "$0: GNU time (/usr/bin/time) is not installed" >&2; exit 2; }

export LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/cli_find.XXXXXX")
trap 'rm -rf "$work"' EXIT
pattern='[京沪津冀晋蒙辽吉黑苏浙皖闽赣鲁豫鄂湘粤桂琼渝川贵云藏陕甘青宁新][A-Z]'

"$generator" $((megabytes * 1000000)) 4 >"$work/plates.txt"
"$generator" $((megabytes * 1000000)) 0 >"$work/none.txt"

grep --version | head -n 1
timed() { # OUT COMMAND... : prints "wall cpu"
    local out=$1
    shift
    /usr/bin/time -o "$work/time" -f '%e %U %S' "$@" >"$out" || [[ $? == 1 ]]
    # (A first line says when the status is not 0.)
    tail -n 1 "$work/time" | mawk '{printf "%s %.2f\n", $1, $2 + $3}'
}

for text in plates none; do
    input=$work/$text.txt
    : >"$work/ours" && : >"$work/grep"
    for ((i = 0; i < runs; ++i)); do
        timed "$work/find.out" "$program" --find "$input" >>"$work/ours"
        timed "$work/grep.out" grep -c -P "$pattern" "$input" >>"$work/grep"
    done
    rows=$(wc -l <"$work/find.out")
    lines=$(cat "$work/grep.out")
    printf '\n%s: %s bytes, %s lines; --find wrote %s rows, grep counted %s lines; %s runs each in turn, median seconds\n' \
        "$text" "$(stat -c %s "$input")" "$(wc -l <"$input")" "$rows" "$lines" "$runs"
    printf '%-36s %8s %8s\n' "" wall cpu
    paste -d ' ' "$work/ours" "$work/grep" | mawk -v target="$([[ $text == plates ]] && echo 2 || echo 1)" '
        function median(a, n,   i, j, t) {
            for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        { ow[NR] = $1; oc[NR] = $2; gw[NR] = $3; gc[NR] = $4; rw[NR] = $1 / $3; rc[NR] = ($4 > 0 ? $2 / $4 : 0) }
        END {
            printf "%-36s %8.3f %8.3f\n", "tavelnor-lookup --find", median(ow, NR), median(oc, NR)
            printf "%-36s %8.3f %8.3f\n", "grep -c -P", median(gw, NR), median(gc, NR)
            printf "%-36s %8.2f %8.2f   (target: at most %s)\n", "--find / grep, run by run", median(rw, NR), median(rc, NR), target
        }'
done
