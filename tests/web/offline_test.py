#!/usr/bin/python3
"""The page as an installed app: what it weighs compressed, that it asks no other origin, that
Chromium finds it installable, that it answers with the server gone, and that a new release
replaces the cached one."""
import gzip
import json
import os
import shutil
import sys
import tempfile

from webpage import WEB_DIR, Server, check, chromium, errors, finish, memo, open_page, wait_until

PAGE = ["index.html", "page.css", "errors.js", "page.js", "lookups.wasm", "manifest.webmanifest", "sw.js"]
IMAGES = ["icon-192.png", "icon-512.png"]
# The keyboard's demo page and the package's files it loads: beside the page, not part of it.
KEYBOARD = ["keyboard.html", "keyboard-demo.mjs", "keyboard-demo.css", "keyboard.mjs", "index.browser.mjs", "core.mjs"]
RELEASE = os.environ["TAVELNOR_EXPECTED_RELEASE"]
JING_A = ["京A北京市（京）北京市"]

SERVICE_WORKER_READY = """
    const done = arguments[arguments.length - 1];
    navigator.serviceWorker.ready.then(() => caches.keys()).then(done);"""


def weight():
    # gzip as a static host sends it (level 6, the usual default).
    sizes = {f: len(gzip.compress(open(os.path.join(WEB_DIR, f), "rb").read(), 6)) for f in PAGE}
    page = sum(sizes.values())
    images = sum(os.path.getsize(os.path.join(WEB_DIR, f)) for f in IMAGES)
    print("compressed:", json.dumps(sizes), "total", page, "images", images)
    check(page <= 32 * 1024, f"the page is {page} bytes compressed, at most 32 KB")
    check(images <= 48 * 1024, f"the images are {images} bytes, at most 48 KB")
    listed = sorted(e for e in os.listdir(WEB_DIR) if e != "licences")
    check(listed == sorted(PAGE + IMAGES + KEYBOARD),
          f"the folder holds the page, its images, the keyboard's demo and licences only: {listed}")


def requests(driver, origin):
    """Every address the page's documents asked for (not the browser's own start page), from
    the performance log."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            params = message["params"]
            if params.get("documentURL", "").startswith(origin + "/"):
                urls.append(params["request"]["url"])
    return urls


def release_shown(driver):
    return driver.execute_script("return document.getElementById('release').textContent")


def main():
    weight()
    server = Server()
    origin = server.url.rstrip("/")
    with chromium() as driver, tempfile.TemporaryDirectory(prefix="tavelnor-web-release-") as scratch:
        open_page(driver, server.url + "#粤B")
        check(memo(driver) == ["粤B广东省（粤）深圳市"], "#粤B answers on the first visit")
        # Streaming compilation needs the type; the page would fall back to a slower path.
        wasm_type = driver.execute_async_script(
            "fetch('lookups.wasm', {cache: 'no-store'}).then(r => arguments[0](r.headers.get('content-type')))")
        check(wasm_type == "application/wasm", f"the server sends .wasm as application/wasm ({wasm_type})")
        keys = driver.execute_async_script(SERVICE_WORKER_READY)
        check(keys == [f"tavelnor-{RELEASE}"], f"the service worker keeps the release's cache {keys}")
        installability = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        check(installability == [], f"Chromium finds the page installable {installability}")
        asked = requests(driver, origin)
        foreign = [u for u in asked if not u.startswith(origin + "/")]
        check(asked and not foreign, f"{len(asked)} requests, none to another origin {foreign[:3]}")

        # The server goes away: the page still loads and answers.
        server.stop()
        open_page(driver, server.url + "?offline#京A")
        check(memo(driver) == JING_A, "with the server gone, #京A answers")
        driver.refresh()
        wait_until(driver, "return document.documentElement.dataset.ready === 'true'", "reloaded offline")
        check(memo(driver) == JING_A, "with the server gone, a reload answers #京A")

        # A new release on the same address: the same build with another release text (in the
        # module, as UTF-16 too).
        newer = RELEASE[:-1] + ("9" if RELEASE[-1] != "9" else "8")
        folder = os.path.join(scratch, "page")
        shutil.copytree(WEB_DIR, folder)
        for name in PAGE:
            path = os.path.join(folder, name)
            data = open(path, "rb").read()
            for encoding in ("utf-8", "utf-16-le"):
                data = data.replace(RELEASE.encode(encoding), newer.encode(encoding))
            open(path, "wb").write(data)
        server = Server(folder, server.port)
        open_page(driver, server.url + "?visit=1#京A")
        first = release_shown(driver)
        check(first == RELEASE, f"the first visit after the release is served from the cache ({first})")
        wait_until(driver, f"""caches.keys().then(k => window.cacheKeys = k);
            return (window.cacheKeys || []).join() === 'tavelnor-{newer}';""", "the new release was cached")
        open_page(driver, server.url + "?visit=2#京A")
        second = release_shown(driver)
        check(second == newer and memo(driver) == JING_A, f"the second visit shows the new release ({second})")
        check(not errors(driver), "no console errors")
        server.stop()
    finish()


if __name__ == "__main__":
    sys.exit(main())
