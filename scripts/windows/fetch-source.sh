#!/usr/bin/env bash
# fetch-source.sh PACKAGE VERSION WORKDIR DEST: fetches a Debian source package with apt-get source
# through a private apt configuration and unpacks it into DEST. The private configuration's
# deb-src entries are the machine's own deb entries, read at run time, so no mirror is named here
# and the machine's sources stay as they are. apt checks the downloads against the signed
# Sources index; the files are checked once more against the .dsc's SHA-256 sums before unpacking.
set -euo pipefail
package=$1 version=$2 workdir=$3 dest=$4

apt_dir=$(mktemp -d "$workdir/apt.XXXXXX")
trap 'rm -rf "$apt_dir"' EXIT
mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,sources.list.d,download}

# One-line entries: "deb ..." becomes "deb-src ...".
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
done >"$apt_dir/sources.list"

# deb822 entries: each stanza whose Types has deb is copied with Types: deb-src.
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
        function flush() { if (stanza != "" && has_deb) printf "%s\n", stanza; stanza = ""; has_deb = 0 }
        /^[[:space:]]*$/ { flush(); next }
        /^#/ { next }
        /^Types:/ { has_deb = ($0 ~ /[[:space:]]deb([[:space:]]|$)/); stanza = stanza "Types: deb-src\n"; next }
        /^Enabled:[[:space:]]*no/ { has_deb = 0 }
        { stanza = stanza $0 "\n" }
        END { flush() }
    ' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done

apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1"
)
echo "windows: reading the source indexes of the machine's own apt sources" >&2
# Every index must come in: a source package missing from a half-read index would otherwise
# be reported as gone from the archive.
if ! apt-get "${apt_opts[@]}" -qq -o APT::Update::Error-Mode=any update >"$apt_dir/update.log" 2>&1; then
    cat "$apt_dir/update.log" >&2
    echo "windows: cannot read the source indexes of this machine's apt sources (above); check the network and /etc/apt/sources.list*, then run again" >&2
    exit 1
fi
echo "windows: fetching $package $version" >&2
if ! (cd "$apt_dir/download" && apt-get "${apt_opts[@]}" -q source --download-only "$package=$version" \
    >"$apt_dir/source.log" 2>&1); then
    cat "$apt_dir/source.log" >&2
    echo "windows: the archive no longer has the source of $package $version, the release of the installed Qt; update the system's Qt (apt-get upgrade qt6-base-dev) so that its source is there again, then run again" >&2
    exit 1
fi

dsc=$(ls "$apt_dir"/download/*.dsc)
# The .dsc lists every file of the package with its SHA-256 sum.
awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' "$dsc" \
    >"$apt_dir/sums"
[ -s "$apt_dir/sums" ] || { echo "windows: no checksums in $dsc" >&2; exit 1; }
(cd "$apt_dir/download" && sha256sum --quiet -c "$apt_dir/sums") >&2
echo "windows: $(wc -l <"$apt_dir/sums") files match the SHA-256 sums of $(basename "$dsc")" >&2

rm -rf "$dest"
dpkg-source -x "$dsc" "$dest" >&2
touch "$dest/.unpacked"
