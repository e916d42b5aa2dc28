#!/usr/bin/env bash
# Fails when a C or C++ source of ours does not match .clang-format; prints what would change.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' 2>/dev/null || find lookup window cli c tests bench fuzz -name '*.cpp' -o -name '*.h' -o -name '*.c')
status=0
for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" 2>/dev/null; then
        echo "not formatted: $f (clang-format -i $f)"
        clang-format "$f" | diff -u "$f" - | head -20 || true
        status=1
    fi
done
[ "$status" = 0 ] && echo "format: ${#files[@]} files match .clang-format"
exit "$status"
