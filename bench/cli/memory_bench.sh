#!/usr/bin/env bash
# The peak memory of tavelnor-lookup on inputs far larger than a list, each made as it is
# piped in, so that nothing big touches the disk:
#
#   bench/cli/memory_bench.sh TAVELNOR_LOOKUP CLI_BENCH_PLATES
#
# Prints, for each input, the program's exit status, its peak resident memory (as GNU time
# reports it) and the seconds it took; the target is under 16 MiB for every one. The first row
# is the program doing nothing (--version), the floor any run starts from. Ends with status 1,
# naming the rows, when a row's peak reaches 16 MiB or the program was ended by a signal.
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 TAVELNOR_LOOKUP CLI_BENCH_PLATES" >&2
    exit 2
fi
program=$1
generator=$2
for file in "$program" "$generator"; do
    [[ -x $file ]] || { echo "$0: not an executable: $file" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "$0: GNU time (/usr/bin/time) is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/cli_memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
gib=$((1 << 30))
limit_kib=$((16 << 10))
failed=()
# measure ends the pipelines below: run it in this shell, so that what it adds to failed stays.
shopt -s lastpipe

# The program reads standard input with ARGS; its answers and messages are thrown away.
measure() { # TITLE ARGS...
    local title=$1
    shift
    /usr/bin/time -o "$work/time" -f '%x %M %e' "$program" "$@" >/dev/null 2>&1 || true
    # (A first line says when the status is not 0.)
    read -r status kib seconds < <(tail -n 1 "$work/time")
    # GNU time gives a program ended by a signal the status 0: its first line tells.
    if grep -q '^Command terminated by signal' "$work/time"; then
        status=signal
    fi
    mawk -v t="$title" -v s="$status" -v k="$kib" -v e="$seconds" \
        'BEGIN {printf "%-44s %6s %10.1f %9.2f\n", t, s, k / 1024, e}'
    if [[ $status == signal ]] || ((kib >= limit_kib)); then
        failed+=("$title")
    fi
}
a_line() { # BYTES of 'A', no newline
    head -c "$1" /dev/zero | tr '\0' A
}

printf '%-44s %6s %10s %9s\n' input status "peak MiB" seconds
measure "nothing (--version)" --version </dev/null
a_line "$gib" | measure "a 1 GiB line without a newline"
{ a_line 100000000; echo; "$generator" 1000000; } | measure "a 100 MB line, then a million plates"
# About 10.7 bytes a plate: enough of them for a gibibyte, cut there.
{ "$generator" 101000000 || true; } | head -c "$gib" | measure "a 1 GiB list of plates"
head -c $((256 << 20)) /dev/urandom | measure "256 MiB of random bytes"
seq 1 200000 | mawk '{print "第" $0 "区"}' | measure "200,000 distinct places (--place)" --place
# Whole plates (--json): a plate padded with a gibibyte of blanks is still read as it comes,
# and a list of every kind makes its objects' tails once each, up to a bound.
{ printf '粤'; head -c "$gib" /dev/zero | tr '\0' ' '; echo B12345; } | measure "a plate padded to 1 GiB with blanks (--json)" --json
"$generator" 20000000 --kinds | measure "20 million plates of every kind (--json)" --json
head -c $((256 << 20)) /dev/urandom | measure "256 MiB of random bytes (--json)" --json
# Every plate inside any text (--find), with no line end to rest on.
a_line "$gib" | measure "--find: a 1 GiB line without a newline" --find
# The plates of the list with commas for newlines: one endless line with a plate every 11 bytes.
{ "$generator" 101000000 || true; } | { tr '\n' ',' || true; } | head -c "$gib" | measure "--find: a 1 GiB line of plates and commas" --find
head -c $((256 << 20)) /dev/urandom | measure "--find: 256 MiB of random bytes" --find

if ((${#failed[@]})); then
    echo "$0: at or over 16 MiB, or ended by a signal:" >&2
    printf '  %s\n' "${failed[@]}" >&2
    exit 1
fi
