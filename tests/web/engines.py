"""The three browser engines the page is tried in, behind one small interface, so that a test
written once runs in each: `with engine(name) as browser:` gives a Browser.

- chromium: Debian's headless Chromium through chromedriver (webpage.chromium);
- webkit: Debian's WebKitGTK through WebKitWebDriver, in webkit_browser.py's one window of
  360 x 640 CSS px, on an Xvfb of the test's own;
- firefox: Debian's Firefox ESR over WebDriver BiDi, through firefox_driver.cjs and
  puppeteer-core (the version package-lock.json pins), 360 x 640 CSS px.

The paths come from the environment CTest sets (tests/web/CMakeLists.txt)."""
import contextlib
import json
import os
import subprocess
import tempfile
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

from webpage import WAIT_S, chromium

NAMES = ("chromium", "webkit", "firefox")
HERE = os.path.dirname(os.path.abspath(__file__))

# The page's own record of its errors (web/errors.js), read and emptied; null where it has none.
PAGE_ERRORS = "const kept = window.pageErrors; return Array.isArray(kept) ? kept.splice(0) : null;"


class Browser:
    """What the shared tests ask of an engine. Scripts are function bodies, as Selenium's
    execute_script takes them: `return` gives the value, the arguments are `arguments`."""

    name = ""

    def get(self, url):
        raise NotImplementedError

    def script(self, body, *args):
        raise NotImplementedError

    def async_script(self, body, *args, timeout=WAIT_S):
        """The body's last argument is a callback that gives the value, within timeout s."""
        raise NotImplementedError

    def click(self, selector):
        raise NotImplementedError

    def click_at(self, x, y):
        """A mouse click at a point of the viewport (CSS px): reaches into shadow roots, which
        selectors do not."""
        raise NotImplementedError

    def press(self, *keys):
        """Presses the keys, one after another, on whatever has the focus: characters ('b', '1'),
        named keys ('Backspace', 'Enter', ' ') and chords ('Control+c')."""
        raise NotImplementedError

    def back(self):
        raise NotImplementedError

    def reload(self):
        raise NotImplementedError

    def screenshot(self, path):
        raise NotImplementedError

    def console_errors(self):
        """The console's errors since the last call, or None where the engine's driver cannot
        read the console."""
        raise NotImplementedError

    def page_errors(self):
        """The errors the page itself has seen since the last call (web/errors.js: uncaught
        exceptions, files that failed to load, unhandled rejections, what the page's
        Content-Security-Policy blocked), in every engine. Only the document now shown: read
        them before the page is left. A page that kept no record is an error too."""
        kept = self.script(PAGE_ERRORS)
        return ["the page kept no record of its errors: web/errors.js did not run"] if kept is None else kept

    def errors(self):
        """Every error since the last call: the page's own record, and the console's where the
        engine's driver reads it."""
        return self.page_errors() + (self.console_errors() or [])


# press()'s key names as Selenium sends them; characters go as they are.
SELENIUM_KEYS = {"Backspace": Keys.BACKSPACE, "Enter": Keys.ENTER, "Escape": Keys.ESCAPE, "Tab": Keys.TAB,
                 "Control": Keys.CONTROL, "Shift": Keys.SHIFT}


class SeleniumBrowser(Browser):
    def __init__(self, name, driver):
        self.name = name
        self.driver = driver

    def get(self, url):
        self.driver.get(url)

    def script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def async_script(self, body, *args, timeout=WAIT_S):
        self.driver.set_script_timeout(timeout)
        try:
            return self.driver.execute_async_script(body, *args)
        finally:
            self.driver.set_script_timeout(WAIT_S)

    def click(self, selector):
        self.driver.find_element("css selector", selector).click()

    def click_at(self, x, y):
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(round(x), round(y)).click()
        actions.perform()

    def press(self, *keys):
        chain = ActionChains(self.driver)
        for key in keys:
            *modifiers, last = key.split("+") if len(key) > 1 else [key]
            for modifier in modifiers:
                chain.key_down(SELENIUM_KEYS[modifier])
            chain.send_keys(SELENIUM_KEYS.get(last, last))
            for modifier in reversed(modifiers):
                chain.key_up(SELENIUM_KEYS[modifier])
        chain.perform()

    def back(self):
        self.driver.back()

    def reload(self):
        self.driver.refresh()

    def screenshot(self, path):
        # After two frames: WebKit otherwise may hand back the frame before the last change.
        self.driver.execute_async_script(
            "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));")
        self.driver.save_screenshot(path)

    def console_errors(self):
        if self.name != "chromium":
            return None  # WebKitWebDriver has no log endpoint
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]


class FirefoxBrowser(Browser):
    name = "firefox"

    def __init__(self, process):
        self.process = process

    def _call(self, op, **fields):
        self.process.stdin.write(json.dumps({"op": op, **fields}) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f"firefox_driver.cjs ended during {op}")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(f"{op}: {answer['error']}")
        return answer["value"]

    def get(self, url):
        self._call("open", url=url)

    def script(self, body, *args):
        return self._call("script", body=body, args=list(args), **{"async": False})

    def async_script(self, body, *args, timeout=WAIT_S):
        return self._call("script", body=body, args=list(args), timeout=timeout, **{"async": True})

    def click(self, selector):
        self._call("click", selector=selector)

    def click_at(self, x, y):
        self._call("click_at", x=x, y=y)

    def press(self, *keys):
        self._call("press", keys=list(keys))

    def back(self):
        self._call("back")

    def reload(self):
        self._call("reload")

    def screenshot(self, path):
        self._call("screenshot", path=os.path.abspath(path))

    def console_errors(self):
        return self._call("errors")


@contextlib.contextmanager
def own_display(scratch, screen="1024x768x24"):
    """A private Xvfb, on a display number it picks itself; DISPLAY set while it runs."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(scratch, "xvfb.log"), "w"))
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    old = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = ":" + number
    try:
        yield
    finally:
        xvfb.terminate()
        xvfb.wait(10)
        if old is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = old


@contextlib.contextmanager
def webkit():
    # The browser's processes may still be writing their caches there as they end (a shader
    # cache was seen): what cannot be removed then is left, not taken for a failure.
    with tempfile.TemporaryDirectory(prefix="tavelnor-webkit-", ignore_cleanup_errors=True) as scratch, \
            own_display(scratch):
        options = webdriver.WebKitGTKOptions()
        options.binary_location = os.path.join(HERE, "webkit_browser.py")
        options.add_argument("--automation")
        # The browser's caches and service workers in the scratch folder, not in the home.
        env = {"XDG_CACHE_HOME": scratch + "/cache", "XDG_DATA_HOME": scratch + "/data"}
        saved = {k: os.environ.get(k) for k in env}
        os.environ.update(env)
        try:
            driver = webdriver.WebKitGTK(executable_path=os.environ["TAVELNOR_WEBKITWEBDRIVER"], options=options,
                                         service_log_path=os.path.join(scratch, "driver.log"))
        finally:
            for k, v in saved.items():
                if v is None:
                    os.environ.pop(k, None)
                else:
                    os.environ[k] = v
        driver.set_script_timeout(WAIT_S)
        try:
            yield SeleniumBrowser("webkit", driver)
        finally:
            driver.quit()


@contextlib.contextmanager
def firefox():
    with tempfile.TemporaryDirectory(prefix="tavelnor-firefox-", ignore_cleanup_errors=True) as scratch:
        env = dict(os.environ, HOME=scratch)  # Firefox writes into the home as well
        process = subprocess.Popen([os.environ["TAVELNOR_NODE"], os.path.join(HERE, "firefox_driver.cjs")], env=env, text=True,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            yield FirefoxBrowser(process)
        finally:
            process.stdin.close()
            try:
                process.wait(30)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


@contextlib.contextmanager
def engine(name, *chromium_arguments):
    if name == "chromium":
        with chromium(*chromium_arguments) as driver:
            yield SeleniumBrowser("chromium", driver)
    elif name == "webkit":
        with webkit() as browser:
            yield browser
    elif name == "firefox":
        with firefox() as browser:
            yield browser
    else:
        raise ValueError(f"no engine {name}; one of {NAMES}")


def wait_until(browser, body, what, timeout=WAIT_S):
    """Waits until the script returns something true, and returns it."""
    end = time.monotonic() + timeout
    while True:
        value = browser.script(body)
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError(what)
        time.sleep(0.05)


def open_page(browser, url):
    browser.get(url)
    wait_until(browser, "return document.documentElement.dataset.ready === 'true'", "the page got ready")


def memo(browser):
    """The answer's lines as shown ([] when the answer area is empty)."""
    text = browser.script("return document.getElementById('Memo_show').textContent")
    return text.split("\n") if text else []


# One script walks every address in turn, each answer read once the page has shown it.
WALK = """
    const [hashes, done] = arguments;
    const shown = [];
    const next = () => {
        if (shown.length === hashes.length) return done(shown);
        window.addEventListener('hashchange', () => {
            shown.push(document.getElementById('Memo_show').textContent);
            next();
        }, {once: true});
        location.hash = hashes[shown.length];
    };
    next();"""


def wrong_answers(browser, table):
    """Sets each address of the table, (address, expected lines) pairs with the address as typed
    after '#', in the page as it is, and returns a line for each answer that differs."""
    hashes = ["#" + urllib.parse.quote(address) for address, _ in table]
    # Hundreds of answers in one call: a busy machine (a whole test run beside it) takes its time.
    shown_all = browser.async_script(WALK, hashes, timeout=WAIT_S + len(table) // 5)
    return [f"{address}: {shown.split(chr(10))[:3]} != {lines[:3]}"
            for (address, lines), shown in zip(table, shown_all) if (shown.split("\n") if shown else []) != lines]
