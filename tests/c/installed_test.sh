#!/usr/bin/env bash
# The C interface as `cmake --install` lays it out, and as a user builds against it: the
# libtavelnor1 part alone (the run-time library), then both parts in one prefix, where a C
# program built with `cc $(pkg-config --cflags --libs tavelnor)`, the README's example built
# the same way, a CMake project with find_package(Tavelnor) and a C program linked with
# libtavelnor.a each run and answer.
#
#   tests/c/installed_test.sh CMAKE BUILD_DIR CC PKG_CONFIG READELF RELEASE CONSUMER_DIR README
set -euo pipefail
cmake=$1 build=$2 cc=$3 pkg_config=$4 readelf=$5 release=$6 consumer=$7 readme=$8
work=$(mktemp -d "${TMPDIR:-/tmp}/c_installed.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
run_logged() { # LOG COMMAND...
    local log=$1
    shift
    "$@" >"$log" 2>&1 || {
        cat "$log" >&2
        fail "$* failed"
    }
}
expected='new-energy 广东省 粤B广东省（粤）深圳市'
answers() { # WHAT GOT
    [[ $2 == "$expected" ]] || fail "$1 answered 粤BD12345 with '$2', not '$expected'"
}

# The run-time part holds the library and its SONAME's link, and the package's copyright and
# changelog, nothing more.
run_logged "$work/runtime.log" "$cmake" --install "$build" --prefix "$work/runtime" --component libtavelnor1
runtime=$(cd "$work/runtime" && find . -type f -o -type l | sed 's|.*/||' | sort | tr '\n' ' ')
[[ $runtime == 'changelog.gz copyright libtavelnor.so.1 libtavelnor.so.1.0.0 ' ]] ||
    fail "the libtavelnor1 component installs: $runtime"

for component in libtavelnor1 libtavelnor-dev; do
    run_logged "$work/install.log" "$cmake" --install "$build" --prefix "$work/usr" --component "$component"
done
pc=$(find "$work/usr" -name tavelnor.pc)
[[ -n $pc ]] || fail "no tavelnor.pc installed"
libdir=$(dirname "$(dirname "$pc")")
# Only this prefix's .pc files, none of the system's.
export PKG_CONFIG_LIBDIR=$(dirname "$pc") PKG_CONFIG_PATH=
version=$("$pkg_config" --modversion tavelnor)
[[ $version == "$release" ]] || fail "tavelnor.pc gives the version $version, not $release"

# pkg-config, and the shared library found where it was installed.
cflags=(-std=c11 -Wall -Wextra -Wpedantic -Werror)
# shellcheck disable=SC2046 # pkg-config's words are the compiler's arguments
run_logged "$work/pkg.log" "$cc" "${cflags[@]}" "$consumer/main.c" $("$pkg_config" --cflags --libs tavelnor) \
    -o "$work/with-pkg-config"
"$readelf" -d "$work/with-pkg-config" | grep -q 'NEEDED.*\[libtavelnor\.so\.1\]' ||
    fail "the program built with pkg-config does not need libtavelnor.so.1"
answers "the program built with pkg-config" "$(LD_LIBRARY_PATH=$libdir "$work/with-pkg-config" 粤BD12345)"

# The README's example as it is written there (its first C block), built as it says.
awk '/^```c$/ { inside = 1; next } /^```$/ && inside { exit } inside' "$readme" >"$work/readme.c"
[[ -s $work/readme.c ]] || fail "no C example in $readme"
# shellcheck disable=SC2046
run_logged "$work/readme.log" "$cc" "${cflags[@]}" "$work/readme.c" $("$pkg_config" --cflags --libs tavelnor) \
    -o "$work/readme"
answers "the README's example" "$(LD_LIBRARY_PATH=$libdir "$work/readme")"

# CMake's find_package and the imported target (which gives the program a run path).
run_logged "$work/cmake.log" "$cmake" -S "$consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$work/usr" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_BUILD_TYPE=Release
run_logged "$work/cmake-build.log" "$cmake" --build "$work/cmake"
answers "the program built with find_package(Tavelnor)" "$(env -u LD_LIBRARY_PATH "$work/cmake/plate" 粤BD12345)"

# The static library alone, with what tavelnor.pc says it needs besides (Libs.private).
# shellcheck disable=SC2046
private=$("$pkg_config" --static --libs-only-l tavelnor | sed 's/-ltavelnor//')
# shellcheck disable=SC2086
run_logged "$work/static.log" "$cc" "${cflags[@]}" "$consumer/main.c" $("$pkg_config" --cflags tavelnor) \
    "$libdir/libtavelnor.a" $private -o "$work/static"
! "$readelf" -d "$work/static" | grep -q 'libtavelnor' || fail "the static program needs libtavelnor's shared library"
answers "the program linked with libtavelnor.a" "$(env -u LD_LIBRARY_PATH "$work/static" 粤BD12345)"
echo "installed C interface: pkg-config, the README's example, find_package and the static library: ok"
