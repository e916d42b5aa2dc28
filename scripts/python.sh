#!/usr/bin/env bash
# The Python package (python/): its sdist and wheel, and a venv to test them in.
#   scripts/python.sh DIR   install what building needs when it is missing (scripts/setup.sh
#                           --python), make DIR/venv from Debian's /usr/bin/python3 with the
#                           test requirements (tests/python/requirements.txt), build the sdist
#                           and the wheel with `python -m build` into DIR/dist, and install the
#                           wheel into DIR/venv (its path is printed last)
# The venv is kept while the requirements, pip's pin and the interpreter are the same, so that a
# run with it in place fetches nothing but what the package's build needs; a change makes it
# anew. pip keeps what it fetched and built in its own cache (~/.cache/pip).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ -n "${1-}" ] && [ -z "${2-}" ] || {
    echo "usage: scripts/python.sh DIR" >&2
    exit 2
}
out=$(realpath -m "$1")

# Debian's interpreter, not the first python3 on PATH: the venv's modules and the wheel's tag
# are for the Python that Debian 12 users have, and its headers come from python3-dev.
python=/usr/bin/python3
if ! "$python" -c 'import ensurepip, sysconfig, os, sys
sys.exit(not os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h")))' 2>/dev/null; then
    "$root/scripts/setup.sh" --python
fi

# pip itself is pinned too: Debian's venv brings pip 23.0, which installs an sdist (pyspark's)
# without building a wheel, so nothing of it would be kept in pip's cache.
pip_pin=pip==26.3.1
requirements=$root/tests/python/requirements.txt
venv=$out/venv
stamp=$venv/tavelnor-requirements
wanted=$({
    "$python" --version
    echo "$pip_pin"
    cat "$requirements"
} | sha256sum | cut -d' ' -f1)
if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
    echo "python.sh: making $venv"
    rm -rf "$venv"
    "$python" -m venv "$venv"
    "$venv/bin/python" -m pip install --quiet "$pip_pin"
    "$venv/bin/python" -m pip install --quiet -r "$requirements"
    echo "$wanted" >"$stamp"
fi

# The sdist, and the wheel built from it as an installer builds one, each build in a venv of
# its own with what python/pyproject.toml asks for.
dist=$out/dist
rm -rf "$dist"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
nice -n 5 "$venv/bin/python" -m build --outdir "$dist" "$root/python" >"$out/build.log" 2>&1 || {
    tail -n 60 "$out/build.log"
    echo "python.sh: the package did not build ($out/build.log)" >&2
    exit 1
}
wheels=("$dist"/tavelnor-*.whl)
[ -f "${wheels[0]}" ] && [ ${#wheels[@]} -eq 1 ] && [ -f "$(echo "$dist"/tavelnor-*.tar.gz)" ] || {
    echo "python.sh: $dist should hold one sdist and one wheel: $(ls "$dist")" >&2
    exit 1
}
"$venv/bin/python" -m pip install --quiet --no-deps --force-reinstall "${wheels[0]}"
echo "${wheels[0]}"
