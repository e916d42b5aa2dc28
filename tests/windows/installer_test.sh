#!/usr/bin/env bash
# installer_test.sh INSTALLER RELEASE: the installer in a fresh Wine prefix, as a user without
# administrator rights runs it silently: the programs and licences under the user's
# AppData\Local\Programs\Tavelnor, a Start-menu entry named Tavelnor that starts the program,
# an Add/Remove Programs entry with the release and the publisher; then the silent uninstall,
# after which no file and no registry key of ours is left.
set -euo pipefail
installer=$1 release=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../processes.sh
source "$here/../processes.sh"
[ -n "${DISPLAY:-}" ] || own_display
# shellcheck source=wine.sh
source "$here/wine.sh"
on_failure() { tail -n 40 "$wine_log"; }
[ -f "$installer" ] || fail "no $installer"

wine_fresh_prefix
# Everything but the temporary files, which Wine and the uninstaller's copy of itself use.
files() { (cd "$WINEPREFIX/drive_c" && find . -not -ipath '*/temp/*' -not -ipath '*/temp' | sort); }
ours() { grep -i -e tavelnor -e mirekton "$@" || true; }
files >"$scratch/before"

"$wine" "$installer" /S >>"$wine_log" 2>&1 || fail "the installer failed"
wine_settle
user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d -not -name Public | head -n 1)
dir=$user_dir/AppData/Local/Programs/Tavelnor
for f in Project1.exe tavelnor-lookup.exe Uninstall.exe LICENSE.txt licenses/Qt-LGPL-3.0.txt \
    licenses/GPL-3.0.txt licenses/Qt-NOTICE.txt licenses/THIRD-PARTY.txt; do
    [ -f "$dir/$f" ] || fail "not installed: $f"
done
link="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tavelnor.lnk"
[ -f "$link" ] || fail "no Start-menu entry Tavelnor"
# Per user: nothing in the machine's part of the registry.
[ -z "$(ours "$WINEPREFIX/system.reg")" ] || fail "the installer wrote HKEY_LOCAL_MACHINE"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavelnor'
entry=$("$wine" reg query "$key" 2>>"$wine_log" | tr -d '\r') || fail "no Add/Remove Programs entry"
value() { awk -v n="$1" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' <<<"$entry"; }
[ "$(value DisplayName)" = Tavelnor ] || fail "DisplayName: $(value DisplayName)"
[ "$(value DisplayVersion)" = "$release" ] || fail "DisplayVersion: $(value DisplayVersion)"
[ "$(value Publisher)" = Mirekton ] || fail "Publisher: $(value Publisher)"
uninstall=$(value QuietUninstallString)
[[ $uninstall == *'\Tavelnor\Uninstall.exe" /S' ]] || fail "QuietUninstallString: $uninstall"

# The Start-menu entry starts the program (through the shell, as a click on it does); Enter on
# 退出 ends it.
wine_start start "$(winepath_of "$link")"
title="Tavelnor$release"
wine_window "^${title//./\\.}\$" ||
    fail "the Start-menu entry opened no window named $title"
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --clearmodifiers Return
gone() { ! xdotool search --onlyvisible --name "^${title//./\\.}\$" >/dev/null; }
wait_until 300 gone || fail "the program started from the Start menu did not end on Enter"
wine_settle

"$wine" "$dir/Uninstall.exe" /S >>"$wine_log" 2>&1 || fail "the uninstaller failed"
wine_settle
files >"$scratch/after"
left=$(comm -13 "$scratch/before" "$scratch/after")
[ -z "$(ours <<<"$left")" ] || fail "left after uninstalling:"$'\n'"$(ours <<<"$left")"
[ ! -e "$dir" ] || fail "the folder $dir is left"
[ -z "$(ours "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg")" ] ||
    fail "registry keys left: $(ours "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg")"
echo "PASS: per-user silent install, Start-menu entry, Add/Remove entry, clean silent uninstall"
