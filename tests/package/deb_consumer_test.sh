#!/usr/bin/env bash
# The C interface as a user meets it: the Debian packages installed with dpkg into a scratch
# root, then a C program built against what they installed there, as the manual says,
# `cc consumer.c $(pkg-config --cflags --libs tavelnor)`, linked statically with libtavelnor.a
# (`pkg-config --static`), and as a CMake project with find_package(Tavelnor); each must run and
# print the expected lines.
#
# The root's package database holds the packages ours depend on, copied from this machine's,
# so dpkg checks every Depends of ours as it would on this machine; libtavelnor-dev must not
# install without libtavelnor1. The programs are built with this machine's compiler and CMake,
# pkg-config reading only the root (PKG_CONFIG_LIBDIR, PKG_CONFIG_SYSROOT_DIR), CMake searching
# it first (CMAKE_PREFIX_PATH); the test checks that each took its header and library from there.
# Usage: deb_consumer_test.sh CONSUMER_DIR RELEASE CMAKE DEB...
#   CONSUMER_DIR holds consumer.c, its CMakeLists.txt and expected.txt, the lines it must print
#   (@RELEASE@ standing for RELEASE, the release the library must report).
set -euo pipefail
consumer_dir=$(realpath "$1")
release=$2
cmake=$3
shift 3

# shellcheck source=../processes.sh
source "$(dirname "$0")/../processes.sh"

debs=()
for deb in "$@"; do
    [ -f "$deb" ] || fail "no package at $deb (the test deb_package_build makes it)"
    debs+=("$(realpath "$deb")")
done
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
dev_deb=
for deb in "${debs[@]}"; do
    [ "$(dpkg-deb -f "$deb" Package)" != libtavelnor-dev ] || dev_deb=$deb
done
[ -n "$dev_deb" ] || fail "no libtavelnor-dev among the packages: ${debs[*]}"

expected=$scratch/expected.txt
sed "s/@RELEASE@/$release/" "$consumer_dir/expected.txt" >"$expected"

# --- the scratch root ---------------------------------------------------------------------------
# Every package named in our Depends that this machine has, its record as dpkg keeps it, and an
# empty file list (dpkg reads one for each installed package).
new_root() {
    local root=$1 admin=$1/var/lib/dpkg name
    mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
    : >"$admin/available"
    : >"$admin/status"
    for name in $(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Depends; done |
        tr ',|' '\n\n' | sed -E 's/\([^)]*\)//; s/[[:space:]]//g; /^$/d' | sort -u); do
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null)" = installed ] || continue
        dpkg-query -s "$name" >>"$admin/status"
        echo >>"$admin/status"
        : >"$admin/info/$(dpkg-query -W -f='${binary:Package}' "$name").list"
    done
}
root=$scratch/root
new_root "$root"

# libtavelnor-dev alone: its Depends on libtavelnor1 must stop dpkg from configuring it.
new_root "$scratch/lone"
if LC_ALL=C dpkg --root="$scratch/lone" --install "$dev_deb" >"$scratch/lone.log" 2>&1; then
    cat "$scratch/lone.log"
    fail "libtavelnor-dev installed without libtavelnor1"
fi
grep -q 'depends on libtavelnor1' "$scratch/lone.log" ||
    { cat "$scratch/lone.log"; fail "dpkg refused libtavelnor-dev for another reason than libtavelnor1 (above)"; }
echo "libtavelnor-dev alone: dpkg refuses it, libtavelnor1 missing"

if ! dpkg --root="$root" --install "${debs[@]}" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    fail "dpkg could not install the packages into the scratch root"
fi
cat "$scratch/install.log"
packages=()
for deb in "${debs[@]}"; do
    package=$(dpkg-deb -f "$deb" Package)
    packages+=("$package")
    state=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Abbrev}' "$package")
    [ "$state" = "ii " ] || fail "$package is '$state' in the scratch root, not installed (ii)"
done
audit=$(dpkg --root="$root" --audit "${packages[@]}" 2>&1) || true
[ -z "$audit" ] || { echo "$audit"; fail "dpkg --audit finds the scratch root's packages unfinished"; }
libdir=$root/usr/lib/$triplet
[ -f "$libdir/libtavelnor.so.1" ] || fail "no $libdir/libtavelnor.so.1 after the installation"

# --- the program built with pkg-config ----------------------------------------------------------
# Where the program took libtavelnor from when it ran: the scratch root's, not another.
loaded_from_root() {
    local program=$1 path
    path=$(ldd "$program" | sed -n 's/^[[:space:]]*libtavelnor\.so\.1 => \([^ ]*\) .*/\1/p')
    [ "$path" = "$libdir/libtavelnor.so.1" ] || fail "$program loads libtavelnor.so.1 from '$path', not the scratch root"
}
check_output() {
    local name=$1
    shift
    local out=$scratch/$name.out code=0
    "$@" >"$out" 2>"$scratch/$name.err" || code=$?
    [ "$code" -eq 0 ] || { cat "$out" "$scratch/$name.err"; fail "$name ended with $code"; }
    diff -u "$expected" "$out" || fail "$name printed other lines than expected (- expected, + printed)"
    echo "$name printed the expected $(wc -l <"$out") lines"
}

export PKG_CONFIG_LIBDIR=$libdir/pkgconfig:$root/usr/share/pkgconfig
export PKG_CONFIG_SYSROOT_DIR=$root
flags=$(pkg-config --cflags --libs tavelnor) || fail "pkg-config does not find tavelnor in the scratch root"
echo "pkg-config --cflags --libs tavelnor: $flags"
grep -qF -- "-I$root/usr/include" <<<"$flags" || fail "the flags do not name the root's /usr/include"
grep -qF -- "-L$libdir" <<<"$flags" || fail "the flags do not name the root's /usr/lib/$triplet"
cd "$scratch"
# shellcheck disable=SC2086 # the flags are words, as a shell user's command line splits them
cc -std=c11 -Wall -Wextra -Wpedantic -Werror -o pkg-config-consumer "$consumer_dir/consumer.c" $flags ||
    fail "the program does not build with pkg-config's flags"
LD_LIBRARY_PATH=$libdir loaded_from_root ./pkg-config-consumer
LD_LIBRARY_PATH=$libdir check_output pkg-config-consumer ./pkg-config-consumer

# libtavelnor.a, as pkg-config gives a static link: with what the library needs of the C++
# runtime (Libs.private), into a program that loads no libtavelnor at all.
static_flags=$(pkg-config --static --cflags --libs tavelnor)
# shellcheck disable=SC2086 # the flags are words
cc -std=c11 -Wall -Wextra -Wpedantic -Werror -static -o static-consumer "$consumer_dir/consumer.c" $static_flags ||
    fail "the program does not link statically with pkg-config --static's flags ($static_flags)"
if readelf -d static-consumer | grep -F NEEDED; then
    fail "the statically linked program still needs shared libraries (above)"
fi
check_output static-consumer ./static-consumer
unset PKG_CONFIG_LIBDIR PKG_CONFIG_SYSROOT_DIR

# --- the program built with CMake ---------------------------------------------------------------
if ! "$cmake" -S "$consumer_dir" -B cmake-build -DCMAKE_PREFIX_PATH="$root/usr" \
    -G Ninja -DCMAKE_BUILD_TYPE=Release >cmake.log 2>&1 || ! "$cmake" --build cmake-build >>cmake.log 2>&1; then
    cat cmake.log
    fail "the CMake program does not build against the scratch root"
fi
found=$(sed -n 's/^Tavelnor_DIR:PATH=//p' cmake-build/CMakeCache.txt)
[ "$found" = "$libdir/cmake/Tavelnor" ] || fail "find_package(Tavelnor) took $found, not the scratch root's"
# Run as built: CMake gives it a run path to the library it linked.
loaded_from_root cmake-build/consumer
check_output cmake-consumer cmake-build/consumer
echo "PASS: installed from the packages, the C interface builds and runs with pkg-config and with CMake"
