#!/usr/bin/env bash
# Long fuzzing runs, beyond the seeds and the seconds each fuzz target gets in scripts/test.sh:
#   scripts/fuzz.sh [--runs N | --seconds S] [--tree DIR] [FUZZER...]
# Each FUZZER in turn (all of them when none is named; fuzz/README.md describes them) fuzzes
# for N inputs, for S seconds, or by default for its own number of inputs (fuzz/CMakeLists.txt:
# a million for lookup_fuzz, 4000 for the slower window_fuzz, ...).
#
# The fuzzers are built in DIR (default build-sanitize, the sanitizer tree scripts/test.sh
# builds them in, so that neither build compiles them again); a missing tree is configured
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and only the fuzzers are built.
#
# Findings go to DIR/fuzz/campaign/<fuzzer>/artifacts (crash-, leak-, timeout- and oom- files;
# give one to the fuzzer to replay it) and the fuzzer's output to .../output.log. The inputs it
# found new are kept in .../corpus and fuzzed from in the next run (the seeds in fuzz/ are read,
# never written). Exit status 0 when no fuzzer found anything, 1 when one did, 2 usage error.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/fuzz.sh [--runs N | --seconds S] [--tree DIR] [FUZZER...]"
}
runs='' seconds='' tree=build-sanitize
while (($#)); do
    case $1 in
    --runs | --seconds | --tree)
        (($# >= 2)) || { usage >&2; exit 2; }
        declare "${1#--}=$2"
        shift 2
        ;;
    -h | --help) usage; exit 0 ;;
    -*) usage >&2; exit 2 ;;
    *) break ;;
    esac
done
if [ -n "$runs" ] && [ -n "$seconds" ]; then
    echo "scripts/fuzz.sh: --runs or --seconds, not both" >&2
    exit 2
fi
for n in "$runs" "$seconds"; do
    [[ -z $n || $n =~ ^[1-9][0-9]*$ ]] || { echo "scripts/fuzz.sh: not a positive number: $n" >&2; exit 2; }
done

# Clang with its libFuzzer and sanitizer runtimes, besides what the program's build needs.
scripts/setup.sh --fuzz
if [ -f "$tree/CMakeCache.txt" ]; then
    # Configured again as it is, so that the list below knows every fuzzer.
    cmake -S . -B "$tree" >/dev/null
else
    cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DTAVELNOR_SANITIZE=ON -DTAVELNOR_BUILD_FUZZ=ON >/dev/null
fi
list=$tree/fuzz/campaign.tsv
[ -f "$list" ] || { echo "scripts/fuzz.sh: $tree is not a fuzz tree (no $list)" >&2; exit 2; }

# name, inputs, program, seeds, dictionary: one fuzzer a line, as fuzz/CMakeLists.txt declares.
declare -A default_runs program seeds dict
known=()
while IFS=$'\t' read -r name n exe corpus words; do
    known+=("$name")
    default_runs[$name]=$n program[$name]=$exe seeds[$name]=$corpus dict[$name]=$words
done <"$list"
(($#)) || set -- "${known[@]}"
for name in "$@"; do
    [ -n "${program[$name]-}" ] || {
        echo "scripts/fuzz.sh: no fuzzer $name in $tree (there are: ${known[*]})" >&2
        exit 2
    }
done
cmake --build "$tree" --parallel "$(nproc)" --target "$@"

suppressions=$PWD/tests/sanitizers/lsan.supp
campaign=$(realpath -m "$tree/fuzz/campaign")
summary=()
found=0
for name in "$@"; do
    work=$campaign/$name
    mkdir -p "$work/corpus" "$work/artifacts"
    if [ -n "$seconds" ]; then
        limit=-max_total_time=$seconds
    else
        limit=-runs=${runs:-${default_runs[$name]}}
    fi
    words=()
    [ -z "${dict[$name]}" ] || words=(-dict="${dict[$name]}")
    echo "--- $name ($limit), output in $work/output.log"
    before=$(find "$work/artifacts" -type f | sort)
    started=$(date +%s)
    status=0
    # The same limits as the short runs (fuzz/run_short.cmake); the first folder is written,
    # the seeds only read.
    (cd "$work" && LSAN_OPTIONS=suppressions=$suppressions:print_suppressions=0 "${program[$name]}" \
        "$limit" "${words[@]}" -max_len=4096 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" corpus "${seeds[$name]}") >"$work/output.log" 2>&1 || status=$?
    elapsed=$(($(date +%s) - started))
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/output.log" | tail -n 1)
    new=$(comm -13 <(echo "$before") <(find "$work/artifacts" -type f | sort) | grep -v '/slow-unit-' || true)
    if ((status != 0)) || [ -n "$new" ]; then
        found=1
        result="FOUND (exit status $status): ${new:-see the output}"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|[a-z_]+_fuzz:)' "$work/output.log" | head -n 5 || true
    else
        result="nothing found"
    fi
    summary+=("$(printf '%-20s %10s inputs %7d s  %s' "$name" "${inputs:-?}" "$elapsed" "$result")")
    echo "${summary[-1]}"
done

echo "--- fuzzing runs ($campaign)"
printf '%s\n' "${summary[@]}"
exit "$found"
