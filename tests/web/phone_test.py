#!/usr/bin/python3
"""The page on a phone: 360 x 640 CSS px with touch. Two taps to an answer, each in view with no
scrolling; the place box answers once an input method has committed its text; Back returns to
the previous answer; the layout fits (no sideways scrolling, no overlaps, 44 x 44 tap targets);
axe-core finds no WCAG 2.1 A/AA violation before and after a query."""
import sys

from webpage import (Server, check, chromium, errors, finish, first_line_in_view, in_view, memo, open_page,
                     phone, reference, run_axe, tap, wait_until)

LAYOUT = """
    const controls = Array.from(document.querySelectorAll('button, a[href], input, [tabindex="0"]'))
        .filter(e => e.getClientRects().length && e.id !== 'Memo_show');
    const rects = controls.map(e => [e, e.getBoundingClientRect()]);
    const name = e => e.id || e.textContent.trim().slice(0, 8) || e.tagName;
    const small = rects.filter(([e, r]) => r.width < 44 || r.height < 44)
        .map(([e, r]) => name(e) + ' ' + Math.round(r.width) + 'x' + Math.round(r.height));
    const overlaps = [];
    for (let i = 0; i < rects.length; ++i)
        for (let j = i + 1; j < rects.length; ++j) {
            const [a, b] = [rects[i][1], rects[j][1]];
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                overlaps.push(name(rects[i][0]) + '/' + name(rects[j][0]));
        }
    return {sideways: document.documentElement.scrollWidth - innerWidth, small, overlaps, controls: controls.length};"""


def layout(driver, when):
    found = driver.execute_script(LAYOUT)
    check(found["sideways"] <= 0, f"{when}: nothing scrolls sideways ({found['sideways']} px too wide)")
    check(not found["small"], f"{when}: every one of {found['controls']} tap targets is 44 x 44 or more {found['small']}")
    check(not found["overlaps"], f"{when}: no control overlaps another {found['overlaps']}")


def main():
    server = Server()
    yue, qingdao = reference([("text", "粤"), ("place", "青岛")])
    with chromium() as driver:
        phone(driver)
        open_page(driver, server.url)
        check(driver.execute_script("return innerWidth") == 360, "the viewport is 360 CSS px wide")
        check(memo(driver) == [], "at start the answer area is empty")
        layout(driver, "at start")
        violations = run_axe(driver)
        check(not violations, f"axe-core before a query: no violations {violations}")

        # 粤 is index 18 of the chooser's order.
        check(in_view(driver, "#provinces button[data-index='18']"), "粤 is in view at start")
        tap(driver, "#provinces button[data-index='18']")
        wait_until(driver, "return location.hash !== ''", "the first tap answered")
        check(memo(driver) == yue, f"tap 粤: the province's own {len(yue)} lines show")
        check(in_view(driver, "#Memo_show") and first_line_in_view(driver), "tap 粤: the answer is in view")
        layout(driver, "粤 chosen")
        check(in_view(driver, "#letters button[data-index='1']"), "the letter B is in view after the first tap")
        tap(driver, "#letters button[data-index='1']")
        wait_until(driver, "return decodeURIComponent(location.hash) === '#粤B'", "the second tap answered")
        check(memo(driver) == ["粤B广东省（粤）深圳市"], "tap B: 粤B广东省（粤）深圳市 shows")
        check(in_view(driver, "#Memo_show") and first_line_in_view(driver), "tap B: the answer is in view")
        check(driver.execute_script("return scrollX === 0 && scrollY === 0"), "no scrolling for either tap")
        violations = run_axe(driver)
        check(not violations, f"axe-core after a query: no violations {violations}")

        # An input method composes pinyin, then commits 青岛.
        tap(driver, "#place")
        for text in ("q", "qing", "qingdao", "青岛"):
            driver.execute_cdp_cmd("Input.imeSetComposition",
                                   {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
        check(memo(driver) == ["粤B广东省（粤）深圳市"], "while composing, the answer stays")
        check(decodeURI_hash(driver) == "#粤B", "while composing, the address stays")
        driver.execute_cdp_cmd("Input.insertText", {"text": "青岛"})
        wait_until(driver, "return document.getElementById('Memo_show').textContent.includes('青岛')",
                   "the committed text answered")
        check(memo(driver) == qingdao, "after the composition: the two 青岛 lines show")
        check(decodeURI_hash(driver) == "#place=青岛", "the place is the address")
        # Leaving the box settles the typed text as one history entry.
        tap(driver, "#Memo_show")
        driver.back()
        wait_until(driver, "return decodeURIComponent(location.hash) === '#粤B'", "Back returned")
        check(memo(driver) == ["粤B广东省（粤）深圳市"], "Back: the 粤B answer shows again")
        driver.back()
        wait_until(driver, "return decodeURIComponent(location.hash) === '#粤'", "Back returned again")
        check(memo(driver) == yue, "Back once more: the 粤 answer, so typing left a single entry")
        check(not errors(driver), "no console errors")
    server.stop()
    finish()


def decodeURI_hash(driver):
    return driver.execute_script("return decodeURIComponent(location.hash)")


if __name__ == "__main__":
    sys.exit(main())
