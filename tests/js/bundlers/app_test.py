#!/usr/bin/python3
"""The app as Vite and webpack built it (build_test.py), in one engine: each site, served as a
static host serves it and under a strict Content-Security-Policy (page.html), shows the package's
answers for a plate and the plate keyboard with its styles applied, loads lookups.wasm once for
both entries, and records no error.

    app_test.py ENGINE    (chromium, webkit or firefox: tests/web/engines.py)"""
import json
import os
import sys

from bundlers import BUNDLERS, check, finish, site
from engines import engine, wait_until  # noqa: E402 - bundlers put the web tests' folder first
from selenium.common.exceptions import WebDriverException
from webpage import Server

# What app/main.mjs shows, written out: tavelnor-lookup's answers for the same plates.
EXPECTED = {
    "kind": "new-energy",
    "valid": True,
    "lines": ["粤B广东省（粤）深圳市"],
    "description": "不是有效号牌：序号不用字母O和I（可能是0和1）",
    "keyboard": "new-energy",
}
# Answered, or failed: a page whose package did not load has its error in web/errors.js's record
# (WebKit records no error when a module's top-level await fails: that page only never answers).
DONE = "return document.documentElement.dataset.done || (window.pageErrors.length ? 'failed' : '')"
ANSWERS = "return document.getElementById('answers').textContent"
# What the keyboard's stylesheet decides, read from the page as laid out: without it the element
# is inline, as any unknown element, its boxes are empty spans with no border, and its keys are
# the browser's own small buttons.
LOOK = """
    const element = document.getElementById('plate');
    const root = element.shadowRoot;
    if (!root) return null;
    const box = root.querySelector('[part~="box"]');
    const key = [...root.querySelectorAll('button')].find((b) => b.getBoundingClientRect().height > 0);
    const size = (e) => { const r = e.getBoundingClientRect(); return [r.width, r.height]; };
    return {
        display: getComputedStyle(element).display,
        boxBorder: box && getComputedStyle(box).borderTopStyle,
        box: box && size(box),
        key: key && size(key),
    };"""
# Every .wasm the page fetched: one module for the package's functions and its keyboard.
WASM_LOADS = """
    return performance.getEntriesByType('resource').map((e) => e.name).filter((n) => /\\.wasm($|\\?)/.test(n));"""


def styled(look):
    """What is wrong with the keyboard's look, as a list of lines (none when it is styled)."""
    if look is None:
        return ["the element has no shadow root: the keyboard was not defined"]
    wrong = []
    if look["display"] == "inline":
        wrong.append("the element is inline, as an element with no style")
    if look["boxBorder"] in (None, "none") or not look["box"] or look["box"][1] < 40:
        wrong.append(f"a box has no border or is under 40 px tall: {look['boxBorder']} {look['box']}")
    # Keys at least 32 x 40 px, as a phone's own; the browser's own buttons are about 20 px tall.
    if not look["key"] or look["key"][0] < 32 or look["key"][1] < 40:
        wrong.append(f"no key shown, or one under 32 x 40 px: {look['key']}")
    return wrong


def check_app(browser, url, what):
    """Opens the app at url and checks what it shows; what names the engine and build."""
    try:
        browser.get(url)
    except (WebDriverException, RuntimeError) as error:  # Selenium's engines, and Firefox's driver
        check(False, f"{what}: the page opened: {str(error).splitlines()[0]}")
        return
    try:
        done = wait_until(browser, DONE, f"{what}: the app answered or failed")
    except TimeoutError:
        done = "neither answered nor failed in time"
    if check(done == "answered", f"{what}: the app loaded the package ({done})"):
        answers = json.loads(browser.script(ANSWERS))
        check(answers == EXPECTED, f"{what}: the answers the app shows: {answers}")
        wrong = styled(browser.script(LOOK))
        check(not wrong, f"{what}: the keyboard is styled" + "".join("\n  " + w for w in wrong))
        loads = browser.script(WASM_LOADS)
        check(len(loads) == 1, f"{what}: lookups.wasm loaded once for both entries: {loads}")
    errors = browser.errors()
    check(not errors, f"{what}: no error on the page: {errors}")


def main():
    name = sys.argv[1]
    with engine(name) as browser:
        for bundler in BUNDLERS:
            folder = site(bundler)
            if not check(os.path.isfile(os.path.join(folder, "index.html")), f"{bundler}: the app was built"):
                continue
            server = Server(folder)
            check_app(browser, server.url, f"{name}, {bundler}")
            server.stop()
    finish()


if __name__ == "__main__":
    main()
