#!/usr/bin/env bash
# tavelnor-lookup.exe under Wine as on a Chinese Windows, whose ANSI and OEM code page is 936
# (GBK), as Wine sets it for zh_CN.UTF-8; the code page is proved first, so that the test
# cannot pass where the locale did not take. Then a plate as an argument, a list piped in as
# UTF-8 (all at once, and line by line by a slow writer), plates typed into the console (a
# pseudo-terminal: Wine's console reads the terminal), each answered at Enter, and the
# console's output code page given back when the program ends; and, as Windows has no
# SIGPIPE, a reader that goes away ends it at once with status 2.
#
#   tests/windows/cli_codepage_test.sh TAVELNOR_LOOKUP_EXE MINGW_GCC
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../processes.sh
source "$here/../processes.sh"
exe=$1
gcc=$2
[ -f "$exe" ] || fail "no program at $exe"
python=/usr/bin/python3
[ -x "$python" ] || python=python3

# The Chinese locale made here, so the machine needs none installed: Wine takes its code pages
# from it, and the UTF-8 of the command line through it.
mkdir -p "$scratch/locale"
localedef -i zh_CN -f UTF-8 "$scratch/locale/zh_CN.UTF-8" >"$scratch/localedef.log" 2>&1 ||
    fail "localedef could not make zh_CN.UTF-8: $(tail -n 3 "$scratch/localedef.log")"
export LOCPATH=$scratch/locale
export LANG=zh_CN.UTF-8
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE
# Console programs only: no display is needed, and none is looked for.
unset DISPLAY WAYLAND_DISPLAY
# shellcheck source=wine.sh
source "$here/wine.sh"
wine_fresh_prefix
wine_keep_server

"$gcc" -O1 -o "$scratch/codepages.exe" "$here/codepages.c" || fail "codepages.c did not build"
codepages=$(winepath_of "$scratch/codepages.exe")
lookup=$(winepath_of "$exe")
console() { "$python" "$here/console.py" "$@"; }
on_failure() { tail -n 20 "$wine_log"; }

# The code pages of a Chinese Windows, in a console.
shown=$(console --expect 'CONSOLEOUTPUTCP \d+\s' -- "$wine" "$scratch/codepages.exe") ||
    fail "codepages.exe showed nothing in the console:"$'\n'"$shown"
[[ $shown == *"ACP 936 OEMCP 936 CONSOLECP 936 CONSOLEOUTPUTCP 936"* ]] ||
    fail "not code page 936 (the locale did not take):"$'\n'"$shown"
echo "code pages: ${shown//$'\r'/}"

# A plate as an argument (UTF-16 through wmain) and a list piped in (UTF-8 bytes): the answers
# are UTF-8 whatever the code page.
out=$("$wine" "$exe" '粤B·12345' </dev/null 2>"$scratch/err") || fail "the argument: exit $?, $(cat "$scratch/err")"
[ "$out" = '粤B广东省（粤）深圳市' ] || fail "the argument was answered with: $out"
out=$(printf '粤B12345\r\n京a·1\n' | "$wine" "$exe" 2>"$scratch/err") || fail "the list: exit $?, $(cat "$scratch/err")"
[ "$out" = $'粤B12345\t粤B广东省（粤）深圳市\n京a·1\t京A北京市（京）北京市' ] || fail "the list was answered with: $out"
echo "argument and piped list: answered in UTF-8"

# A slow writer on a pipe gets each row before it writes the next line.
shown=$(console --pipe --enter '粤B12345' --expect $'粤B12345\t粤B广东省（粤）深圳市\n' \
    --enter '京a·1' --expect $'京a·1\t京A北京市（京）北京市\n' -- "$wine" "$exe") ||
    fail "a slow pipe did not get its rows as they came:"$'\n'"$shown"
echo "slow pipe: each row before the next line"

# The reader goes away while the input never ends (`yes 粤B12345 | tavelnor-lookup | head -1`):
# Windows has no SIGPIPE, so the program stops at once, says so in one line and exits 2. The
# time limit turns reading on into a failure rather than a hang.
set +e +o pipefail
yes 粤B12345 | timeout 120 "$wine" "$exe" 2>"$scratch/err" | head -n 1 >"$scratch/first"
statuses=("${PIPESTATUS[@]}")
set -e -o pipefail
[ "${statuses[1]}" != 124 ] || fail "still reading 120 s after its reader went away"
[ "${statuses[1]}" = 2 ] || fail "the reader gone: exit ${statuses[1]}, not 2"
[ "$(cat "$scratch/first")" = $'粤B12345\t粤B广东省（粤）深圳市' ] || fail "the reader gone: first row $(cat "$scratch/first")"
[ "$(cat "$scratch/err")" = 'tavelnor-lookup: cannot write the answers: Broken pipe' ] ||
    fail "the reader gone: standard error was: $(cat "$scratch/err")"
echo "reader gone: stopped at once, exit 2, one message"

# Plates typed into the console, each answered when Enter is pressed, before the next is
# typed. (Wine's console drops a Ctrl+Z, Windows's end of typed input, so the program is
# stopped instead.)
shown=$(console --enter '粤B12345' --expect '粤B12345\s+粤B广东省（粤）深圳市' \
    --enter '京a·1' --expect '京a·1\s+京A北京市（京）北京市' \
    -- "$wine" "$exe") || fail "typed plates were not answered at Enter:"$'\n'"$shown"
echo "typed into the console: answered at Enter"

# In one console: the code pages before, a plate answered (legible only while the program has
# the console show UTF-8), and the code pages after, as the user had them.
shown=$(console --expect 'ACP.*粤B广东省（粤）深圳市.*CONSOLEOUTPUTCP \d+\s' \
    -- "$wine" cmd /c "$codepages& $lookup 粤B& $codepages") || fail "the console session:"$'\n'"$shown"
after=$(grep -o 'CONSOLEOUTPUTCP [0-9]*' <<<"$shown" | tail -n 1)
[ "$after" = 'CONSOLEOUTPUTCP 936' ] || fail "the console's output code page after the program is ${after#* }:"$'\n'"$shown"
echo "console code page given back: $after"
