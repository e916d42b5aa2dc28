#!/usr/bin/python3
"""Screenshots of the web page for the README: on a phone (360 x 640 CSS px at 2x) after 粤
and B, and at desktop size after the same query. Run with the environment the web tests get
(see tests/web/CMakeLists.txt), for example through scripts/web.sh's build:

    TAVELNOR_WEB_DIR=build-web TAVELNOR_WEB_SERVER=web/serve.py TAVELNOR_CHROMIUM=/usr/bin/chromium \\
    TAVELNOR_CHROMEDRIVER=/usr/bin/chromedriver TAVELNOR_WEB_REFERENCE= tests/web/screenshots.py docs/screenshots
"""
import base64
import os
import sys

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
    server.stop()


if __name__ == "__main__":
    main()
