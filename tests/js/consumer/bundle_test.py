#!/usr/bin/python3
"""The package in a browser as a bundler's user meets it, in one engine: installed from the
tarball alone, two page scripts are bundled with esbuild (--bundle --format=esm), one that takes
the core entry and hands it the .wasm's address (page/core.mjs), one that takes the package by
name, whose browser entry fetches the .wasm itself (page/main.mjs); the package's .wasm is placed
beside the bundles as its README tells bundler users. Each page, served as a static host serves
it and under a strict Content-Security-Policy, shows the answers expected.py writes out, with no
error.

    bundle_test.py ENGINE    (chromium, webkit or firefox: tests/web/engines.py)"""
import json
import os
import shutil
import sys

import expected
from consumer import HERE, check, copy_in, finish, installed, node, said, tool

WEB_TESTS = os.path.join(HERE, "..", "..", "web")
sys.path.insert(0, WEB_TESTS)
from engines import engine, wait_until  # noqa: E402 - the web tests' folder first
from webpage import Server  # noqa: E402

ROOT = os.path.join(HERE, "..", "..", "..")
ENTRIES = ("core", "main")
ANSWERS = "return document.getElementById('answers').textContent"
# Answered, or failed: a page whose package did not load has its error in web/errors.js's record
# (WebKit records no error when a module's top-level await fails: that page only never answers).
DONE = "return document.documentElement.dataset.done || (window.pageErrors.length ? 'failed' : '')"


def build_site(folder):
    """The bundles, their pages and the .wasm in folder/site; gives the site's path."""
    site = os.path.join(folder, "site")
    os.mkdir(site)
    copy_in(folder, "ask.cjs")
    shutil.copytree(os.path.join(HERE, "page"), os.path.join(folder, "page"))
    with open(os.path.join(HERE, "page", "page.html"), encoding="utf-8") as f:
        page = f.read()
    for entry in ENTRIES:
        run = node(folder, tool("esbuild", "bin", "esbuild"), f"page/{entry}.mjs", "--bundle", "--format=esm",
                   f"--outfile=site/{entry}.js", "--log-level=warning")
        if not check(run.returncode == 0, f"esbuild bundled page/{entry}.mjs" + said(run)):
            return None
        with open(os.path.join(site, f"{entry}.html"), "w", encoding="utf-8") as f:
            f.write(page.replace("@SCRIPT@", f"{entry}.js"))
    shutil.copy(os.path.join(ROOT, "web", "errors.js"), site)
    # Beside the bundles: the file the package exports as tavelnor/lookups.wasm.
    where = node(folder, "-p", "require.resolve('tavelnor/lookups.wasm')")
    if not check(where.returncode == 0, "the package exports tavelnor/lookups.wasm" + said(where)):
        return None
    shutil.copy(where.stdout.strip(), os.path.join(site, "lookups.wasm"))
    return site


def outcome(browser, entry):
    try:
        return wait_until(browser, DONE, f"the {entry} page answered or failed")
    except TimeoutError:
        return "neither answered nor failed in time"


def main():
    name = sys.argv[1]
    with installed() as folder:
        site = build_site(folder)
        if site:
            server = Server(site)
            with engine(name) as browser:
                for entry in ENTRIES:
                    browser.get(f"{server.url}{entry}.html")
                    done = outcome(browser, entry)
                    errors = browser.errors()
                    check(not errors, f"{name}, {entry}: no error on the page: {errors}")
                    if check(done == "answered", f"{name}, {entry}: the bundle loaded the package ({done})"):
                        wrong = expected.wrong(json.loads(browser.script(ANSWERS)), f"{name}, {entry}")
                        check(not wrong, f"{name}, {entry}: the answers the page shows"
                              + "".join("\n  " + w for w in wrong))
            server.stop()
    finish()


if __name__ == "__main__":
    main()
