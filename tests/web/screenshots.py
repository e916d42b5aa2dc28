#!/usr/bin/python3
"""Screenshots of the web page for the README: in Chromium on a phone (360 x 640 CSS px at 2x)
after 粤 and B, and at desktop size after 青岛; in WebKit and Firefox at 360 x 640 CSS px after
粤 and B, chosen with clicks. Run with the environment the web tests get (see
tests/web/CMakeLists.txt), for example through scripts/web.sh's build:

    TAVELNOR_WEB_DIR=build-web TAVELNOR_WEB_SERVER=web/serve.py TAVELNOR_CHROMIUM=/usr/bin/chromium \\
    TAVELNOR_CHROMEDRIVER=/usr/bin/chromedriver TAVELNOR_WEBKITWEBDRIVER=/usr/bin/WebKitWebDriver \\
    TAVELNOR_FIREFOX=/usr/bin/firefox-esr TAVELNOR_NODE=/usr/bin/node \\
    TAVELNOR_PUPPETEER=build-tests/tests/web/node/node_modules/puppeteer-core \\
    TAVELNOR_WEB_REFERENCE= tests/web/screenshots.py docs/screenshots
"""
import base64
import os
import sys

import engines
from webpage import Server, chromium, open_page, phone, tap, wait_until


def save(driver, path):
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    print(path)


def main():
    out = sys.argv[1]
    server = Server()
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
    server.stop()


if __name__ == "__main__":
    main()
