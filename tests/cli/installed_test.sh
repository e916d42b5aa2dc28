#!/usr/bin/env bash
# tavelnor-lookup as `cmake --install` lays it out: the program in bin answers a plate, and its
# manual page in share/man/man1 is compressed and formats without a single warning from man
# (checked the way Debian's lintian checks manual pages).
#
#   tests/cli/installed_test.sh CMAKE BUILD_DIR RELEASE
set -euo pipefail

cmake=$1
build=$2
release=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/cli_installed.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$work/usr" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
}

program=$work/usr/bin/tavelnor-lookup
page=$work/usr/share/man/man1/tavelnor-lookup.1.gz
[[ -x $program ]] || fail "no program at usr/bin/tavelnor-lookup"
[[ -f $page ]] || fail "no manual page at usr/share/man/man1/tavelnor-lookup.1.gz"

# A plate, and an abbreviation alone, whose answer is its own province's 13 lines (not 苏A's
# 南京市), as an argument and in a list.
answers() { # WHAT GOT EXPECTED
    [[ $2 == "$3" ]] || fail "the installed program answered $1 with:"$'\n'"$2"
}
answers '粤B·12345' "$("$program" '粤B·12345')" '粤B广东省（粤）深圳市'
answers '京' "$("$program" 京)" "$(printf '京%s北京市（京）北京市\n' A B C D E F G H J K L M Y)"
answers 'a list of 京·' "$(printf '京·\n' | "$program")" \
    "$(printf '京·\t京%s北京市（京）北京市\n' A B C D E F G H J K L M Y)"

gzip -t "$page" || fail "the manual page is not a sound gzip file"
export LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80
warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || fail "man could not format the page"
[[ -z $warnings ]] || fail "man warns about the page:"$'\n'"$warnings"

text=$(man -P cat -l "$page" 2>/dev/null)
for expected in 'tavelnor-lookup - tell where a mainland-China vehicle plate was issued' \
    "Tavelnor $release" '粤B广东省（粤）深圳市' 'EXIT STATUS'; do
    [[ $text == *"$expected"* ]] || fail "the formatted page lacks '$expected'"
done
echo "installed program and manual page: ok"
