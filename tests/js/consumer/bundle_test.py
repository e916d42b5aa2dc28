#!/usr/bin/python3
"""The package in a browser as a bundler's user meets it, in one engine: installed from the
tarball alone, a page script that uses the core entry (page/page.mjs) is bundled with esbuild
(--bundle --format=esm), the package's .wasm is placed beside the bundle as its README tells
bundler users, and the page, served as a static host serves it and under a strict
Content-Security-Policy, shows the answers expected.py writes out, with no error.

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
ANSWERS = "return document.getElementById('answers').textContent"


def build_site(folder):
    """The bundle, the page and the .wasm in folder/site; gives the site's path."""
    site = os.path.join(folder, "site")
    os.mkdir(site)
    copy_in(folder, "ask.cjs", os.path.join("page", "page.mjs"))
    run = node(folder, tool("esbuild", "bin", "esbuild"), "page.mjs", "--bundle", "--format=esm",
               "--outfile=site/page.js", "--log-level=warning")
    if not check(run.returncode == 0, "esbuild bundled the page script" + said(run)):
        return None
    shutil.copy(os.path.join(HERE, "page", "index.html"), site)
    shutil.copy(os.path.join(ROOT, "web", "errors.js"), site)
    # Beside the bundle: the file the package exports as tavelnor/lookups.wasm.
    where = node(folder, "-p", "require.resolve('tavelnor/lookups.wasm')")
    if not check(where.returncode == 0, "the package exports tavelnor/lookups.wasm" + said(where)):
        return None
    shutil.copy(where.stdout.strip(), os.path.join(site, "lookups.wasm"))
    return site


def main():
    name = sys.argv[1]
    with installed() as folder:
        site = build_site(folder)
        if site:
            server = Server(site)
            with engine(name) as browser:
                browser.get(server.url)
                done = wait_until(browser, "return document.documentElement.dataset.done",
                                  "the page answered or failed")
                errors = browser.errors()
                check(not errors, f"{name}: no error on the page: {errors}")
                if check(done == "answered", f"{name}: the bundle loaded the package ({done})"):
                    wrong = expected.wrong(json.loads(browser.script(ANSWERS)), name)
                    check(not wrong, f"{name}: the answers the page shows" + "".join("\n  " + w for w in wrong))
            server.stop()
    finish()


if __name__ == "__main__":
    main()
