#!/usr/bin/python3
"""The app (app/main.mjs, which takes tavelnor and tavelnor/keyboard by name) built as a user
builds it, with each bundler's command line and the project's own config file: Vite
(vite.config.mjs) and webpack (webpack.config.mjs). Each build must succeed and leave a site
that holds the package's lookups.wasm, carried along by the bundler; app_test.py then runs the
sites in the three engines.

    build_test.py"""
import filecmp
import os
import shutil

from bundlers import PROJECT, ROOT, check, finish, make_project, page, run, said, site, tool

ERRORS_JS = os.path.join(ROOT, "web", "errors.js")


def build_vite(out):
    # Vite's page is the project's index.html; a file in public/ is copied as it is.
    with open(os.path.join(PROJECT, "index.html"), "w", encoding="utf-8") as f:
        f.write(page('<script type="module" src="./main.mjs"></script>'))
    os.mkdir(os.path.join(PROJECT, "public"))
    shutil.copy(ERRORS_JS, os.path.join(PROJECT, "public"))
    return run(tool("vite", "bin", "vite.js"), "build", "--outDir", out, "--emptyOutDir", "--logLevel", "warn")


def build_webpack(out):
    # webpack makes the scripts only: the page is the user's, beside them.
    built = run(tool("webpack-cli", "bin", "cli.js"), "--config", "webpack.config.mjs", "--output-path", out)
    if built.returncode == 0:
        with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
            f.write(page('<script defer src="main.js"></script>'))
        shutil.copy(ERRORS_JS, out)
    return built


def wasm_files(folder):
    return [os.path.join(top, name) for top, _, names in os.walk(folder) for name in names if name.endswith(".wasm")]


def main():
    make_project()
    package_wasm = os.path.join(PROJECT, "node_modules", "tavelnor", "lookups.wasm")
    for bundler, build in (("vite", build_vite), ("webpack", build_webpack)):
        out = site(bundler)
        built = build(out)
        if check(built.returncode == 0, f"{bundler} built the app" + said(built)):
            wasm = wasm_files(out)
            check(len(wasm) == 1 and filecmp.cmp(wasm[0], package_wasm, shallow=False),
                  f"{bundler}: the site holds the package's lookups.wasm once, as it is ({wasm})")
    finish()


if __name__ == "__main__":
    main()
