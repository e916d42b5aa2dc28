#!/usr/bin/python3
"""The demo page (web/keyboard.html in the web build) on a phone in Chromium: 360 x 640 CSS px
at 2x. axe-core finds no WCAG 2.1 A/AA violation, in the light and the dark look, with the pad
closed and open, empty, with a whole plate and its reading, and with a refusal in the live
region; every shown key of both elements (the sheet and the inline one) is 32 x 40 CSS px or
more, every function key 44 x 44 or more, and nothing scrolls sideways. Chromium alone: axe-core
goes in through DevTools, past the page's Content-Security-Policy."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "web"))
from engines import engine, wait_until  # noqa: E402 - the web tests' folder first
from element_test import DEMO_READY, press, state, tap_boxes  # noqa: E402
from webpage import Server, check, finish, run_axe  # noqa: E402

SELECTOR = "#plate"
LAYOUT = """
    const small = [];
    for (const host of document.querySelectorAll('tavelnor-plate-input')) {
        for (const b of host.shadowRoot.querySelectorAll('button')) {
            if (!b.getClientRects().length) continue;
            const r = b.getBoundingClientRect();
            const [w, h] = b.closest('.controls') ? [44, 44] : [32, 40];
            if (r.width < w || r.height < h)
                small.push(host.id + ' ' + b.dataset.key + ' ' + Math.round(r.width) + 'x' + Math.round(r.height));
        }
    }
    return {width: innerWidth, sideways: document.documentElement.scrollWidth - innerWidth, small};"""


def look(driver, when):
    violations = run_axe(driver)
    check(not violations, f"{when}: axe-core finds no violation {violations}")
    found = driver.execute_script(LAYOUT)
    # A page wider than the phone widens a mobile viewport instead of scrolling: both are faults.
    check(found["width"] == 360 and found["sideways"] <= 0,
          f"{when}: the page keeps to 360 px and nothing scrolls sideways ({found['width']} px, "
          f"{found['sideways']} px too wide)")
    check(not found["small"], f"{when}: every shown key 32 x 40 or more, every function key 44 x 44 "
          f"{found['small']}")


def main():
    server = Server(os.environ["TAVELNOR_WEB_DIR"])
    with engine("chromium") as browser:
        driver = browser.driver
        # A phone's size; mouse clicks, not touch, so that element_test.py's press() serves.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True})
        for scheme in ("light", "dark"):
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                   {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
            browser.get(server.url + "keyboard.html")
            if wait_until(browser, DEMO_READY, "the demo page showed its keyboard") is not True:
                check(False, f"the demo page shows its keyboard ({browser.errors()})")
                break
            look(driver, f"{scheme}, closed")
            tap_boxes(browser, SELECTOR)
            check(state(browser, SELECTOR)["open"] == "true", f"{scheme}: the pad opened")
            look(driver, f"{scheme}, open, empty")
            for key in ("粤", "B", "D", "1", "2", "3", "4", "5"):
                press(browser, key, SELECTOR)
            got = state(browser, SELECTOR)
            check(got["value"] == "粤BD12345" and got["reading"], f"{scheme}: 粤BD12345 typed, its reading shown")
            look(driver, f"{scheme}, open, a whole plate")
            press(browser, "delete", SELECTOR)
            browser.script("""
                const data = new DataTransfer();
                data.setData('text/plain', 'O');
                document.querySelector(arguments[0]).dispatchEvent(
                    new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));""",
                           SELECTOR)
            check(state(browser, SELECTOR)["status"] != "", f"{scheme}: a refused paste is said")
            look(driver, f"{scheme}, open, a refusal said")
            errors = browser.errors()
            check(not errors, f"{scheme}: no error on the page ({errors})")
    server.stop()
    finish()


if __name__ == "__main__":
    main()
