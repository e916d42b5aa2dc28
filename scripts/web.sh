#!/usr/bin/env bash
# The web page: the lookups compiled to WebAssembly with Debian's emscripten, beside a static
# page that calls them.
#   scripts/web.sh                    install what is missing, build into build-web/ and serve
#                                     it on http://127.0.0.1:8080/ until stopped (Ctrl+C)
#   scripts/web.sh --build-only [DIR] install what is missing and build into DIR (default
#                                     build-web), without serving
# The folder then holds exactly the files to copy to a static host. The CMake tree beside it
# (DIR-emcc) keeps the compiled objects for the next build.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
serve=1
out=$root/build-web
if [ "${1-}" = --build-only ]; then
    serve=
    [ -z "${2-}" ] || out=$(realpath -m "$2")
elif [ -n "${1-}" ]; then
    echo "usage: scripts/web.sh [--build-only [DIR]]" >&2
    exit 2
fi
tree=$out-emcc

# emscripten (with clang, lld, binaryen and node-acorn), CMake, Ninja and the server's Python.
packages=(emscripten cmake ninja-build python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Emscripten's JavaScript optimiser needs acorn; Debian's node finds it there by itself, a node
# from elsewhere does not.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Emscripten keeps its built system libraries in a cache; Debian's is not writable by a user.
if [ ! -w /usr/share/emscripten/cache ]; then
    export EM_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/tavelnor/emscripten
fi

# Each file's optimisation is web/CMakeLists.txt's: the build type adds none.
emcmake cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_CXX_FLAGS_MINSIZEREL=-DNDEBUG \
    -DTAVELNOR_BUILD_WINDOW=OFF >/dev/null
cmake --build "$tree"
rm -rf "$out"
cmake --install "$tree" --prefix "$out" >/dev/null
echo "The page is in $out"

[ -n "$serve" ] || exit 0
echo "Serving it on http://127.0.0.1:8080/ (Ctrl+C stops)"
exec /usr/bin/python3 "$root/web/serve.py" "$out" 8080
