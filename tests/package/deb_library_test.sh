#!/usr/bin/env bash
# The C interface's packages that build_deb.sh made: libtavelnor1, the shared library, and
# libtavelnor-dev, what programs are built with. Their control fields, control files and files,
# the library's SONAME and the dependencies of each; where their files point once installed.
# Usage: deb_library_test.sh LIB_DEB DEV_DEB PROGRAM_DEB VERSION [FOLDER...]
#   PROGRAM_DEB is the tavelnor package, whose copyright file and changelog the others carry too;
#   each FOLDER (the source and build trees, the prefix the tree was configured with) is one
#   the installed pkg-config and CMake files must not name.
set -euo pipefail
lib_deb=$1
dev_deb=$2
program_deb=$3
version=$4
shift 4
folders=("$@")

# shellcheck source=../processes.sh
source "$(dirname "$0")/../processes.sh"

for deb in "$lib_deb" "$dev_deb" "$program_deb"; do
    [ -f "$deb" ] || fail "no package at $deb (the test deb_package_build makes it)"
done
arch=$(dpkg --print-architecture)
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=usr/lib/$triplet

# Relations as one line per group, versions kept: "libtavelnor1 (= 1.0.20140808)".
groups() { dpkg-deb -f "$1" "$2" | tr ',' '\n' | sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//; /^$/d'; }
# Only the package names: "libc6".
names() { groups "$1" "$2" | sed -E 's/[[:space:]]*\([^)]*\)//g; s/[[:space:]]*\|[[:space:]]*/\n/g'; }

# --- control fields -----------------------------------------------------------------------------
# PACKAGE SECTION: the fields both share with any library package Debian makes.
check_fields() {
    local deb=$1 package=$2 section=$3 name value
    echo "$package: $(basename "$deb")"
    dpkg-deb -f "$deb"
    for name in Package Version Architecture Section Priority Multi-Arch; do
        value=$(dpkg-deb -f "$deb" "$name")
        case $name in
        Package) [ "$value" = "$package" ] ;;
        Version) [ "$value" = "$version" ] ;;
        Architecture) [ "$value" = "$arch" ] ;;
        Section) [ "$value" = "$section" ] ;;
        Priority) [ "$value" = optional ] ;;
        # Installable for several architectures side by side (lintian wants it of a library in
        # lib/<triplet>), each architecture's -dev with its own library.
        Multi-Arch) [ "$value" = same ] ;;
        esac || fail "$package: $name is '$value'"
    done
    [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "$package: no Maintainer"
    [ "$(dpkg-deb -f "$deb" Pre-Depends)" = "" ] || fail "$package: Pre-Depends '$(dpkg-deb -f "$deb" Pre-Depends)'"
}
check_fields "$lib_deb" libtavelnor1 libs
check_fields "$dev_deb" libtavelnor-dev libdevel

# The development files are of this build's library, and nothing else is needed to use them.
groups "$dev_deb" Depends | grep -qxF "libtavelnor1 (= $version)" ||
    fail "libtavelnor-dev does not depend on libtavelnor1 (= $version): '$(dpkg-deb -f "$dev_deb" Depends)'"

# --- control files ------------------------------------------------------------------------------
control_files() { dpkg-deb --ctrl-tarfile "$1" | tar -t | sed 's:^\./::; /^$/d' | sort | tr '\n' ' '; }
# No maintainer scripts: dpkg runs ldconfig on the trigger.
[ "$(control_files "$lib_deb")" = "control md5sums shlibs symbols triggers " ] ||
    fail "libtavelnor1's control files are '$(control_files "$lib_deb")'"
[ "$(control_files "$dev_deb")" = "control md5sums " ] ||
    fail "libtavelnor-dev's control files are '$(control_files "$dev_deb")'"
lib_control=$scratch/lib-control
dpkg-deb --control "$lib_deb" "$lib_control"
[ "$(cat "$lib_control/triggers")" = "activate-noawait ldconfig" ] ||
    fail "libtavelnor1's triggers are '$(cat "$lib_control/triggers")'"
[ "$(cat "$lib_control/shlibs")" = "libtavelnor 1 libtavelnor1 (>= $version)" ] ||
    fail "libtavelnor1's shlibs file is '$(cat "$lib_control/shlibs")'"

# --- files ---------------------------------------------------------------------------------------
lib_root=$scratch/lib
dev_root=$scratch/dev
dpkg-deb -x "$lib_deb" "$lib_root"
dpkg-deb -x "$dev_deb" "$dev_root"
files() { (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | sort); }
expect_files() {
    local root=$1 package=$2
    shift 2
    diff -u <(printf '%s\n' "$@" | sort) <(files "$root") ||
        fail "$package does not hold exactly the expected files (- expected, + packed)"
}
expect_files "$lib_root" libtavelnor1 \
    "$libdir/libtavelnor.so.1" \
    "$libdir/libtavelnor.so.1.0.0" \
    usr/share/doc/libtavelnor1/copyright \
    usr/share/doc/libtavelnor1/changelog.gz
expect_files "$dev_root" libtavelnor-dev \
    usr/include/tavelnor.h \
    "$libdir/libtavelnor.so" \
    "$libdir/libtavelnor.a" \
    "$libdir/pkgconfig/tavelnor.pc" \
    "$libdir/cmake/Tavelnor/TavelnorConfig.cmake" \
    "$libdir/cmake/Tavelnor/TavelnorConfigVersion.cmake" \
    "$libdir/cmake/Tavelnor/TavelnorTargets.cmake" \
    "$libdir/cmake/Tavelnor/TavelnorTargets-release.cmake" \
    usr/share/doc/libtavelnor-dev/copyright \
    usr/share/doc/libtavelnor-dev/changelog.gz

# The links as ldconfig and the linker take them, relative.
link_to() {
    local link=$1 target=$2
    [[ -L $link && $(readlink "$link") == "$target" ]] || fail "$link does not lead to $target"
}
link_to "$lib_root/$libdir/libtavelnor.so.1" libtavelnor.so.1.0.0
link_to "$dev_root/$libdir/libtavelnor.so" libtavelnor.so.1

library=$lib_root/$libdir/libtavelnor.so.1.0.0
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libtavelnor.so.1 ] || fail "the library's SONAME is '$soname'"
if readelf -d "$library" | grep -E 'R(UN)?PATH'; then
    fail "the installed library carries a run path"
fi

# libtavelnor1 depends on the package that holds each library it needs, as this machine has
# them: dpkg-shlibdeps wrote those relations, dpkg -S finds the packages here.
lib_depends=$(names "$lib_deb" Depends)
while read -r needed; do
    owner=$(dpkg -S "*/$triplet/$needed" 2>/dev/null | sed -n '1s/:.*//p')
    [ -n "$owner" ] || fail "no package here holds $needed, which the library needs"
    grep -qxF "$owner" <<<"$lib_depends" ||
        fail "the library needs $needed (package $owner), which libtavelnor1 does not depend on: $(dpkg-deb -f "$lib_deb" Depends)"
    echo "needs $needed: depends on $owner"
done < <(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')

# Every package's copyright file and changelog are the program's: one source, one licence.
program_root=$scratch/program
dpkg-deb -x "$program_deb" "$program_root"
for package_root in "$lib_root:libtavelnor1" "$dev_root:libtavelnor-dev"; do
    for doc in copyright changelog.gz; do
        cmp "$program_root/usr/share/doc/tavelnor/$doc" "${package_root%%:*}/usr/share/doc/${package_root##*:}/$doc" ||
            fail "${package_root##*:}'s $doc is not the program's"
    done
done

# Installed, tavelnor.pc names /usr, where the packages put everything, whatever prefix the tree
# was configured with, and the CMake files name no folder of the machine that built them.
pc() { PKG_CONFIG_LIBDIR=$dev_root/$libdir/pkgconfig pkg-config "$@" tavelnor; }
[ "$(pc --variable=libdir)" = "/$libdir" ] || fail "tavelnor.pc's libdir is '$(pc --variable=libdir)', not /$libdir"
[ "$(pc --variable=includedir)" = /usr/include ] || fail "tavelnor.pc's includedir is '$(pc --variable=includedir)'"
[ "$(pc --modversion)" = "$version" ] || fail "tavelnor.pc's version is '$(pc --modversion)', not $version"
for folder in "${folders[@]}" _CPack_Packages; do
    if grep -rnF "$folder" "$dev_root/$libdir/cmake" "$dev_root/$libdir/pkgconfig"; then
        fail "the installed pkg-config and CMake files name $folder (above)"
    fi
done
echo "PASS: libtavelnor1 and libtavelnor-dev hold the library and its development files as Debian lays them out"
