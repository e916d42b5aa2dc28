#!/usr/bin/env bash
# The package's readPlate against one regular expression, in Node (README.md):
#
#   bench/js/read_bench.sh TARBALL CLI_BENCH_PLATES [COUNT [RUNS]]
#
# Installs the packed package (scripts/js.sh DIR leaves DIR/tavelnor-VERSION.tgz) into a
# scratch folder as a user would, offline; writes COUNT plates of every kind (two million by
# default) with the command line's benchmark generator (cli_bench_plates COUNT --kinds), and
# runs read_bench.mjs there over them, RUNS rounds (5 by default).
set -euo pipefail
if (($# < 2 || $# > 4)); then
    echo "usage: $0 TARBALL CLI_BENCH_PLATES [COUNT [RUNS]]" >&2
    exit 2
fi
tarball=$(realpath "$1")
generator=$2
count=${3:-2000000}
runs=${4:-5}
[[ -f $tarball ]] || { echo "$0: no such tarball: $tarball" >&2; exit 2; }
[[ -x $generator ]] || { echo "$0: not an executable: $generator" >&2; exit 2; }
[[ $count =~ ^[1-9][0-9]*$ && $runs =~ ^[1-9][0-9]*$ ]] || { echo "$0: COUNT and RUNS must be positive numbers" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/js_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bench" "$work/npm-cache"
echo '{"name": "read-bench", "private": true}' >"$work/bench/package.json"
(cd "$work/bench" && npm install --offline --no-audit --no-fund --cache "$work/npm-cache" "$tarball" >/dev/null)
cp "$(dirname "${BASH_SOURCE[0]}")/read_bench.mjs" "$work/bench/"
"$generator" "$count" --kinds >"$work/plates.txt"
cd "$work/bench"
node read_bench.mjs "$work/plates.txt" "$runs"
