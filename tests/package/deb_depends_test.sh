#!/usr/bin/env bash
# Would apt install the package on a system that has nothing yet? apt simulates the
# installation against an empty dpkg status file, from the archive's package lists, without
# installing or locking anything. Every Depends group and every Recommends group must then
# have a member in the plan: apt drops a recommendation it cannot meet without a word.
# Usage: deb_depends_test.sh DEB
set -euo pipefail
deb=$1
[ -f "$deb" ] || { echo "FAIL: no package at $deb (the test deb_package_build makes it)"; exit 1; }
# apt takes a path for a file only when it holds a slash; an absolute one always does.
deb=$(realpath "$deb")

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
    install "$deb" >"$scratch/plan" 2>&1; then
    cat "$scratch/plan"
    fail "apt cannot install the package on an empty system"
fi
installed=$(sed -n 's/^Inst \([^ ]*\) .*/\1/p' "$scratch/plan" | sed 's/:[a-z0-9]*$//' | sort -u)
echo "apt would install $(wc -l <<<"$installed") packages"
grep -qxF tavelnor <<<"$installed" || { cat "$scratch/plan"; fail "the plan does not install tavelnor"; }

# Each relation group as its package names, one group a line: "fcitx5-frontend-qt6 ibus".
groups() {
    dpkg-deb -f "$deb" "$1" | tr ',' '\n' | sed -E 's/\([^)]*\)//g; s/\|/ /g; s/^[[:space:]]+//; s/[[:space:]]+$//; /^$/d'
}
for field in Depends Recommends; do
    while read -r -a alternatives; do
        met=
        for name in "${alternatives[@]}"; do
            grep -qxF "$name" <<<"$installed" && met=$name && break
        done
        [ -n "$met" ] || fail "$field: nothing of '${alternatives[*]}' would be installed"
        echo "$field: ${alternatives[*]} -> $met"
    done < <(groups "$field")
done
echo "PASS: from an empty system apt installs the package with all it depends on and recommends"
