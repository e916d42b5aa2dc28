#!/usr/bin/env bash
# Would apt install the packages on a system that has nothing yet? apt simulates installing
# them all together against an empty dpkg status file, from the archive's package lists,
# without installing or locking anything. Every Depends group and every Recommends group of
# each must then have a member in the plan: apt drops a recommendation it cannot meet without
# a word. A package that depends on another of the set (libtavelnor-dev on libtavelnor1 of the
# same version) must find it among them: the archive has no such package.
# Usage: deb_depends_test.sh DEB...
set -euo pipefail
debs=()
for deb in "$@"; do
    [ -f "$deb" ] || { echo "FAIL: no package at $deb (the test deb_package_build makes it)"; exit 1; }
    # apt takes a path for a file only when it holds a slash; an absolute one always does.
    debs+=("$(realpath "$deb")")
done

# shellcheck source=../processes.sh
source "$(dirname "$0")/../processes.sh"

apt-cache show libc6 >/dev/null 2>&1 || fail "apt has no package lists (run apt-get update)"

: >"$scratch/status"
# No cache files: apt would otherwise rewrite the system's with this empty state.
if ! apt-get --simulate --quiet \
    -o Dir::State::status="$scratch/status" \
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
    -o Debug::NoLocking=true \
    -o APT::Install-Recommends=true \
    install "${debs[@]}" >"$scratch/plan" 2>&1; then
    cat "$scratch/plan"
    fail "apt cannot install the packages on an empty system"
fi
installed=$(sed -n 's/^Inst \([^ ]*\) .*/\1/p' "$scratch/plan" | sed 's/:[a-z0-9]*$//' | sort -u)
echo "apt would install $(wc -l <<<"$installed") packages"

# Each relation group as its package names, one group a line: "fcitx5-frontend-qt6 ibus".
groups() {
    dpkg-deb -f "$1" "$2" | tr ',' '\n' | sed -E 's/\([^)]*\)//g; s/\|/ /g; s/^[[:space:]]+//; s/[[:space:]]+$//; /^$/d'
}
for deb in "${debs[@]}"; do
    package=$(dpkg-deb -f "$deb" Package)
    grep -qxF "$package" <<<"$installed" || { cat "$scratch/plan"; fail "the plan does not install $package"; }
    for field in Depends Recommends; do
        while read -r -a alternatives; do
            met=
            for name in "${alternatives[@]}"; do
                grep -qxF "$name" <<<"$installed" && met=$name && break
            done
            [ -n "$met" ] || fail "$package $field: nothing of '${alternatives[*]}' would be installed"
            echo "$package $field: ${alternatives[*]} -> $met"
        done < <(groups "$deb" "$field")
    done
done
echo "PASS: from an empty system apt installs the $# packages with all they depend on and recommend"
