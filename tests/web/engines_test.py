#!/usr/bin/python3
"""The page's life in one engine, as a user meets it: a click on a letter answers; a place typed
into the box answers as it is typed (its value set and its input event fired, which is what
typing does to the box) and leaves one history entry; Back returns to the answers before; the
fixed texts show; with the server gone, the service worker's copy loads and answers, reloaded
too; a host that sends the module with another type still gets an answering page, with the
module fetched once; and a module that cannot be loaded, missing (404) or damaged, leaves the
line that says so.

    engines_test.py ENGINE    (chromium, webkit or firefox: engines.py)

In WebKit and Firefox the page is 360 x 640 CSS px; with TAVELNOR_WEB_SHOTS set, a screenshot of
#粤B at load goes into that folder as web-phone-ENGINE.png."""
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading

from engines import engine, memo, open_page, wait_until
from webpage import WEB_DIR, Server, check, finish, reference

# page.js says this when the lookups cannot be loaded or compiled.
UNAVAILABLE = "查询模块无法载入，请刷新页面或换用其他浏览器"
YUE_B = ["粤B广东省（粤）深圳市"]
JING_A = ["京A北京市（京）北京市"]
RELEASE = os.environ["TAVELNOR_EXPECTED_RELEASE"]
HOST = os.environ["TAVELNOR_EXPECTED_HOST"]
TEXTS = """
    const text = (id) => document.getElementById(id).textContent;
    return [text('release'), text('status'), text('about'), document.getElementById('update').href];"""

# The value set and the input event fired: what a keyboard's typing does to the box.
TYPE = """
    const box = document.getElementById('place');
    box.focus();
    box.value = arguments[0];
    box.dispatchEvent(new InputEvent('input', {bubbles: true, data: arguments[0].slice(-1), inputType: 'insertText'}));"""

SERVICE_WORKER_READY = """
    const done = arguments[arguments.length - 1];
    navigator.serviceWorker.ready.then(() => caches.keys()).then(done, (e) => done('failed: ' + e));"""


def wait_address(browser, address, what):
    wait_until(browser, f"return decodeURIComponent(location.hash) === {address!r}", what)


def life(name, browser, server):
    ya, qingdao = reference([("plate", "粤", "A"), ("place", "青岛")])
    open_page(browser, server.url + "#粤B")
    check(memo(browser) == YUE_B, f"{name}: #粤B answers at load")
    texts = browser.script(TEXTS)
    check(texts == [RELEASE, "当前数据库版本:395 " + RELEASE, f"Mirekton {HOST}      我为人人 人人为我",
                    f"http://{HOST}/?qq=Borvendal{RELEASE}"], f"{name}: the release, status line, About text "
          f"and update address {texts}")
    shots = os.environ.get("TAVELNOR_WEB_SHOTS")
    if shots:
        browser.screenshot(os.path.join(shots, f"web-phone-{name}.png"))

    browser.click("#letters button[data-index='0']")
    wait_address(browser, "#粤A", "the click on A answered")
    check(memo(browser) == ya, f"{name}: a click on A answers 粤A")

    browser.script(TYPE, "青")
    wait_address(browser, "#place=青", "typing 青 answered")
    browser.script(TYPE, "青岛")
    wait_address(browser, "#place=青岛", "typing 青岛 answered")
    check(memo(browser) == qingdao, f"{name}: 青岛 typed into the place box answers its two lines")

    browser.back()
    wait_address(browser, "#粤A", "Back returned")
    check(memo(browser) == ya, f"{name}: Back after typing returns to 粤A, so typing left one entry")
    browser.back()
    wait_address(browser, "#粤B", "Back returned again")
    check(memo(browser) == YUE_B, f"{name}: Back once more returns to 粤B")


def offline(name, browser, server):
    keys = browser.async_script(SERVICE_WORKER_READY)
    check(isinstance(keys, list) and len(keys) == 1 and keys[0].startswith("tavelnor-"),
          f"{name}: the service worker keeps the page's cache {keys}")
    server.stop()
    open_page(browser, server.url + "?offline#京A")
    check(memo(browser) == JING_A, f"{name}: with the server gone, #京A answers")
    browser.reload()
    wait_until(browser, "return document.documentElement.dataset.ready === 'true'", "reloaded offline")
    check(memo(browser) == JING_A, f"{name}: with the server gone, a reload answers #京A")


class WrongType(http.server.SimpleHTTPRequestHandler):
    """A host that sends .wasm as bytes of no particular type, and has no service worker (whose
    own fetch of the module would be counted too); it counts the module's requests, and lets the
    browser keep nothing, so that a second fetch would reach it."""
    wasm_requests = 0

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def guess_type(self, path):
        return "application/octet-stream" if path.endswith(".wasm") else super().guess_type(path)

    def do_GET(self):
        if self.path.startswith("/sw.js"):
            self.send_error(404)
            return
        if self.path.startswith("/lookups.wasm"):
            WrongType.wasm_requests += 1
        super().do_GET()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


def wrong_type(name, browser):
    WrongType.wasm_requests = 0
    with http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(WrongType, directory=WEB_DIR)) as host:
        threading.Thread(target=host.serve_forever, daemon=True).start()
        open_page(browser, f"http://127.0.0.1:{host.server_address[1]}/#粤B")
        check(memo(browser) == YUE_B, f"{name}: with the module sent as application/octet-stream, #粤B answers")
        check(WrongType.wasm_requests == 1, f"{name}: the module was fetched {WrongType.wasm_requests} time(s), once")
        host.shutdown()


def unloadable(name, browser, scratch):
    """The page served with its module missing, then damaged: each a server (an origin) of its own."""
    cases = [("missing (404)", None), ("damaged", b"\0asm\1\0\0\0 not a module")]
    for what, content in cases:
        folder = os.path.join(scratch, what.split()[0])
        shutil.copytree(WEB_DIR, folder)
        wasm = os.path.join(folder, "lookups.wasm")
        os.remove(wasm)
        if content is not None:
            with open(wasm, "wb") as f:
                f.write(content)
        server = Server(folder)
        browser.console_errors()
        browser.get(server.url + "#粤B")
        try:
            wait_until(browser, "return document.getElementById('Memo_show').textContent !== ''", "a line shown")
        except TimeoutError:
            pass
        check(memo(browser) == [UNAVAILABLE], f"{name}: with the module {what}, the page says {memo(browser)}")
        logged = browser.console_errors()
        if logged is not None:
            check(any("could not be loaded" in e for e in logged),
                  f"{name}: with the module {what}, the console has the reason {logged[:2]}")
        server.stop()


def main():
    name = sys.argv[1]
    server = Server()
    with engine(name) as browser, \
            tempfile.TemporaryDirectory(prefix="tavelnor-web-engines-") as scratch:
        size = browser.script("return [innerWidth, innerHeight]")
        print(f"{name}: the page is {size[0]} x {size[1]} CSS px")
        life(name, browser, server)
        offline(name, browser, server)
        wrong_type(name, browser)
        unloadable(name, browser, scratch)
    finish()


if __name__ == "__main__":
    sys.exit(main())
