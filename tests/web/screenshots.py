#!/usr/bin/python3
"""Screenshots of the web page for the README: in Chromium on a phone (360 x 640 CSS px at 2x)
after 粤 and B, and at desktop size after 青岛; in WebKit and Firefox at 360 x 640 CSS px after
粤 and B, chosen with clicks; keyboard-phone.png, the keyboard's demo page in Chromium on a phone
after a tap on its boxes and 粤B12345 typed with its keys. Then, in each engine at phone size
(360 x 640) and desktop size (1280 x 800), web-ENGINE-SIZE-plate.png (#粤BD12345, a whole plate with its kind) and
web-ENGINE-SIZE-message.png (a message with two plates pasted into the place box; typed in
Firefox, whose script-made paste events carry no text). Each of those stops the script if the
page shows other lines than it must, or is wider than the size asked for. Run with the environment the
web tests get (see tests/web/CMakeLists.txt), for example through scripts/web.sh's build:

    TAVELNOR_WEB_DIR=build-web TAVELNOR_WEB_SERVER=web/serve.py TAVELNOR_CHROMIUM=/usr/bin/chromium \\
    TAVELNOR_CHROMEDRIVER=/usr/bin/chromedriver TAVELNOR_WEBKITWEBDRIVER=/usr/bin/WebKitWebDriver \\
    TAVELNOR_FIREFOX=/usr/bin/firefox-esr TAVELNOR_NODE=/usr/bin/node \\
    TAVELNOR_PUPPETEER=build-tests/tests/web/node/node_modules/puppeteer-core \\
    TAVELNOR_WEB_REFERENCE= tests/web/screenshots.py docs/screenshots [readme|engines]

With `readme` or `engines` it takes only that half.
"""
import base64
import contextlib
import os
import sys

import engines
from find_test import PASTE, TYPE
from webpage import Server, chromium, open_page, phone, tap, wait_until

YUE_B = "粤B广东省（粤）深圳市"
SMALL_ELECTRIC = "小型新能源汽车号牌（纯电动）"
# (name, address or text for the place box, the lines the page must show)
SCENES = [
    ("plate", "#粤BD12345", [YUE_B, SMALL_ELECTRIC]),
    ("message", "今天在停车场看到粤B·D12345和京A12345两辆车",
     ["粤B·D12345", YUE_B, SMALL_ELECTRIC, "京A12345", "京A北京市（京）北京市", "普通汽车号牌"]),
]
SIZES = {"phone": (360, 640), "desktop": (1280, 800)}
VIEW = "return [innerWidth, innerHeight, devicePixelRatio, document.documentElement.scrollWidth];"


def save(driver, path):
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    print(path)


def keyboard_shot(driver, server, out):
    """The keyboard's demo page after a tap on its boxes and 粤B12345 tapped on its keys: the pad
    open, a whole plate that may take an eighth character, with its reading."""
    phone(driver)
    open_page(driver, server.url + "keyboard.html")

    def tap_at(x, y):
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    tap_at(*driver.execute_script("""
        const r = document.getElementById('plate').shadowRoot.querySelector('[part~="boxes"]').getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];"""))
    wait_until(driver, """
        const keys = document.getElementById('plate').shadowRoot.querySelector('[part~="keys"]');
        return keys.getClientRects().length > 0 && keys.getAnimations().length === 0;""", "the pad opened")
    for key in "粤B12345":
        tap_key = """
            const button = document.getElementById('plate').shadowRoot
                .querySelector(`[data-page]:not([hidden]) button[data-key="${arguments[0]}"]`);
            const r = button.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];"""
        tap_at(*driver.execute_script(tap_key, key))
    value = driver.execute_script("return document.getElementById('plate').value")
    if value != "粤B12345":
        sys.exit(f"the keyboard's keys typed {value!r}, not 粤B12345")
    save(driver, os.path.join(out, "keyboard-phone.png"))


def readme_shots(out, server):
    with chromium() as driver:
        phone(driver)
        open_page(driver, server.url)
        save(driver, os.path.join(out, "web-phone-start.png"))
        tap(driver, "#provinces button[data-index='18']")
        wait_until(driver, "return location.hash !== ''", "粤 answered")
        tap(driver, "#letters button[data-index='1']")
        wait_until(driver, "return decodeURIComponent(location.hash) === '#粤B'", "粤B answered")
        save(driver, os.path.join(out, "web-phone.png"))
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 1024, "height": 720, "deviceScaleFactor": 1, "mobile": False})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        open_page(driver, server.url + "?desktop#place=青岛")
        save(driver, os.path.join(out, "web-desktop.png"))
        keyboard_shot(driver, server, out)
    for name in ("webkit", "firefox"):
        with engines.engine(name) as browser:
            engines.open_page(browser, server.url + f"?{name}")
            browser.click("#provinces button[data-index='18']")
            engines.wait_until(browser, "return location.hash !== ''", "粤 answered")
            browser.click("#letters button[data-index='1']")
            engines.wait_until(browser, "return decodeURIComponent(location.hash) === '#粤B'", "粤B answered")
            path = os.path.join(out, f"web-phone-{name}.png")
            browser.screenshot(path)
            print(path)


@contextlib.contextmanager
def sized_engine(name, size):
    """The engine with its page at WIDTH x HEIGHT CSS px (a phone's at 2x in Chromium)."""
    width, height = SIZES[size]
    if name == "chromium":
        with engines.engine(name) as browser:
            browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 2 if size == "phone" else 1,
                "mobile": size == "phone"})
            browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": size == "phone"})
            yield browser
        return
    variable = {"webkit": "TAVELNOR_WEBKIT_SIZE", "firefox": "TAVELNOR_FIREFOX_SIZE"}[name]
    os.environ[variable] = f"{width}x{height}"
    try:
        with engines.engine(name) as browser:
            yield browser
    finally:
        del os.environ[variable]


def engine_shots(out, server):
    for name in engines.NAMES:
        for size in SIZES:
            with sized_engine(name, size) as browser:
                for scene, query, expected in SCENES:
                    if query.startswith("#"):
                        engines.open_page(browser, server.url + query)
                    else:
                        engines.open_page(browser, server.url)
                        browser.script(TYPE if name == "firefox" else PASTE, query)
                    engines.wait_until(browser, "return document.getElementById('Memo_show').textContent !== ''",
                                       f"{name} {scene} answered")
                    shown = engines.memo(browser)
                    if shown != expected:
                        sys.exit(f"{name} {size} {scene}: the page shows {shown}, not {expected}")
                    # A phone's Chromium widens its viewport to a page wider than the screen.
                    width, height, ratio, scroll_width = browser.script(VIEW)
                    if (width, height) != SIZES[size] or scroll_width > width:
                        sys.exit(f"{name} {size} {scene}: the page is {scroll_width} px wide in a viewport of "
                                 f"{width} x {height}, not {SIZES[size]}")
                    path = os.path.join(out, f"web-{name}-{size}-{scene}.png")
                    browser.screenshot(path)
                    print(f"{path}: {width} x {height} CSS px at {ratio}x")


def main():
    out = sys.argv[1]
    part = sys.argv[2] if len(sys.argv) > 2 else ""
    server = Server()
    if part in ("", "readme"):
        readme_shots(out, server)
    if part in ("", "engines"):
        engine_shots(out, server)
    server.stop()


if __name__ == "__main__":
    main()
