#!/usr/bin/env python3
"""qt-notices.py QT_SOURCE DEST DEB_VERSION OPTION...: writes into DEST the licence terms of the
parts of Qt that a static Windows build of the program links in, for the zip and the installer:
Qt's own LGPL-3.0 with the GPL-3.0 it builds on, the third-party code Qt bundles with each
part's own licence, the MinGW-w64 runtime's terms (the C/C++ runtime and winpthreads are linked
in too), and qt-build.txt (the source package and options) for the written offer that
cmake/WindowsPackage.cmake writes."""
import json
import pathlib
import shutil
import sys

src = pathlib.Path(sys.argv[1])
dest = pathlib.Path(sys.argv[2])
deb_version = sys.argv[3]
options = sys.argv[4:]

# What Core, Gui, Widgets, Test and the Windows plugin compile in with the options of qt.sh.
# Left out on purpose: FreeType, libjpeg, VulkanMemoryAllocator, libpsl, forkfd (off or Unix),
# md4c (Markdown is off).
ATTRIBUTIONS = [
    "src/corelib/kernel", "src/corelib/text", "src/corelib/tools", "src/gui/painting",
    "src/gui/text", "src/3rdparty/zlib", "src/3rdparty/pcre2", "src/3rdparty/harfbuzz-ng",
    "src/3rdparty/libpng", "src/3rdparty/double-conversion",
    "src/3rdparty/tinycbor", "src/3rdparty/easing", "src/3rdparty/md4", "src/3rdparty/md5",
    "src/3rdparty/sha1", "src/3rdparty/sha3", "src/3rdparty/rfc6234", "src/3rdparty/blake2",
    "src/3rdparty/icc",
]
# The MinGW-w64 runtime, as Debian describes its terms.
RUNTIME_COPYRIGHTS = [
    ("MinGW-w64 runtime and winpthreads", "/usr/share/doc/mingw-w64-common/copyright"),
    ("GCC runtime (libgcc, libstdc++)", "/usr/share/doc/gcc-mingw-w64-base/copyright"),
]

dest.mkdir(parents=True, exist_ok=True)
shutil.copyfile(src / "LICENSES/LGPL-3.0-only.txt", dest / "Qt-LGPL-3.0.txt")
# The LGPL-3.0 is a set of extra permissions on top of the GPL-3.0; both go with the program.
shutil.copyfile(src / "LICENSES/GPL-3.0-only.txt", dest / "GPL-3.0.txt")

# Which Qt this is and how it was built, for the written offer the package carries.
(dest / "qt-build.txt").write_text(
    f"qt6-base {deb_version} (Debian source package, built unmodified), options:\n"
    + "".join(f"    {o}\n" for o in options), encoding="utf-8")


def entries(folder):
    text = (src / folder / "qt_attribution.json").read_text(encoding="utf-8")
    data = json.loads(text, strict=False)
    for entry in data if isinstance(data, list) else [data]:
        yield folder, entry


parts = []
for folder in ATTRIBUTIONS:
    for folder, e in entries(folder):
        head = f"{e.get('Name', e.get('Id'))}"
        if e.get("Version"):
            head += f" {e['Version']}"
        lines = [head, "-" * len(head),
                 f"Used in Qt: {e.get('QtUsage', '').strip()}",
                 f"Licence: {e.get('License', '')}"]
        if e.get("Copyright"):
            lines.append("Copyright: " + " ".join(str(e["Copyright"]).split()))
        files = e.get("LicenseFiles") or ([e["LicenseFile"]] if e.get("LicenseFile") else [])
        for name in files:
            path = src / folder / name
            lines += ["", path.read_text(encoding="utf-8", errors="replace").strip()]
        parts.append("\n".join(lines))
for name, path in RUNTIME_COPYRIGHTS:
    lines = [name, "-" * len(name), "Linked statically by MinGW-w64 (Debian's terms of it):", ""]
    lines.append(pathlib.Path(path).read_text(encoding="utf-8", errors="replace").strip())
    parts.append("\n".join(lines))

(dest / "THIRD-PARTY.txt").write_text(
    "Third-party code in Project1.exe and tavelnor-lookup.exe\n"
    "=========================================================\n\n"
    + "\n\n\n".join(parts) + "\n", encoding="utf-8")
