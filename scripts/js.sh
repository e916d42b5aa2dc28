#!/usr/bin/env bash
# The JavaScript package (js/): the web page's lookups.wasm with the package's scripts, packed
# by npm into DIR/tavelnor-VERSION.tgz (its path is printed last).
#   scripts/js.sh DIR                 install what is missing, build the page's module into
#                                     DIR/web (scripts/web.sh) and pack the package
#   scripts/js.sh DIR --web WEBDIR    take lookups.wasm from a page already built there
#                                     (scripts/web.sh --build-only WEBDIR): the page and the
#                                     package share the one module
# DIR/package holds the package's files as packed. Nothing is fetched: the package has no
# dependency.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage() {
    echo "usage: scripts/js.sh DIR [--web WEBDIR]" >&2
    exit 2
}
[ -n "${1-}" ] || usage
out=$(realpath -m "$1")
web=
if [ -n "${2-}" ]; then
    if [ "$2" != --web ] || [ -z "${3-}" ]; then
        usage
    fi
    web=$(realpath -m "$3")
fi

# Node runs the version look-up below, npm packs. Debian's npm brings Debian's node; a node from
# elsewhere (NodeSource's) carries its own npm.
if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: npm"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm
fi

if [ -z "$web" ]; then
    web=$out/web
    "$root/scripts/web.sh" --build-only "$web"
elif [ ! -f "$web/lookups.wasm" ]; then
    "$root/scripts/web.sh" --build-only "$web"
fi

package=$out/package
rm -rf "$package"
mkdir -p "$package"
js=$root/js
cp "$js/package.json" "$js/README.md" "$js/index.mjs" "$js/index.browser.mjs" "$js/index.cjs" "$js/core.mjs" \
    "$js/index.d.mts" "$js/core.d.mts" "$js/keyboard.mjs" "$js/keyboard.d.mts" "$root/LICENSE" \
    "$web/lookups.wasm" "$package/"
cp -r "$web/licences" "$package/licences"
# One source of the functions: the CommonJS module is the ES module's text with its two exports
# made CommonJS's, and the declarations are the same for both. The keyboard is for browsers, an
# ES module only: it has no CommonJS twin.
{
    echo "'use strict';"
    echo "// Made from core.mjs by scripts/js.sh."
    sed 's/^export \(async \)\{0,1\}function /\1function /' "$js/core.mjs"
    echo "module.exports = { load, loadSync };"
} >"$package/core.cjs"
sed 's#\./index\.mjs#./index.cjs#g' "$js/index.d.mts" >"$package/index.d.cts"
sed 's#\./index\.mjs#./index.cjs#g' "$js/core.d.mts" >"$package/core.d.cts"
if grep -q '^export ' "$package/core.cjs"; then
    echo "js.sh: core.mjs has an export core.cjs cannot take" >&2
    exit 1
fi

# The version is the release the module was built for.
release=$(node -e '
    const fs = require("node:fs");
    const instance = new WebAssembly.Instance(new WebAssembly.Module(fs.readFileSync(process.argv[1])), {
        env: { emscripten_notify_memory_growth() {} },
        wasi_snapshot_preview1: { proc_exit(code) { throw new Error("exit " + code); } },
    });
    const e = instance.exports;
    e._initialize();
    const RELEASE = 8; // web/PackageLookups.cpp: Text::Release
    const length = e.tvp_text(RELEASE, 0);
    process.stdout.write(Buffer.from(e.memory.buffer, e.tvp_out(), 2 * length).toString("utf16le"));
' "$package/lookups.wasm")
node -e '
    const fs = require("node:fs");
    const file = process.argv[1];
    const json = JSON.parse(fs.readFileSync(file, "utf8"));
    json.version = process.argv[2];
    fs.writeFileSync(file, JSON.stringify(json, null, 2) + "\n");
' "$package/package.json" "$release"

rm -f "$out"/tavelnor-*.tgz
tarball=$(cd "$package" && npm pack --offline --ignore-scripts --pack-destination "$out" 2>/dev/null | tail -n 1)
echo "$out/$tarball"
