"""What the web page's tests share: the built page served on a free loopback port, a headless
Chromium driven through chromedriver, the lookup library's reference answers, and checks that
report every failure before the test ends with exit status 1.

The paths come from the environment CTest sets (tests/web/CMakeLists.txt)."""
import atexit
import contextlib
import os
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# Unset for the package's bundle test (tests/js/consumer), which serves a folder of its own.
WEB_DIR = os.environ.get("TAVELNOR_WEB_DIR", "")
NO_RESULT = "对不起,没有查到您要的信息"
# The browser is started once per test file; a page that never gets ready fails within this.
WAIT_S = 20

failures = []


def check(ok, what):
    """Records a failed check and goes on, so that one run shows every fault."""
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def finish():
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        sys.exit(1)


class Server:
    """serve.py on the folder; port 0 takes a free one, a given port is taken again later."""

    def __init__(self, folder=WEB_DIR, port=0):
        self.process = subprocess.Popen(
            ["/usr/bin/python3", os.environ["TAVELNOR_WEB_SERVER"], folder, str(port)],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        # A test that fails half-way must not leave its server behind (holding CTest's pipe).
        atexit.register(self.stop)
        self.url = self.process.stdout.readline().strip()
        if not self.url.startswith("http://127.0.0.1:"):
            raise RuntimeError("the server did not start")
        self.port = int(self.url.rsplit(":", 1)[1].rstrip("/"))

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)


def reference(queries):
    """The lookup library's answers: queries are (kind, text...) tuples, answers lists of lines."""
    lines = "".join("\t".join(q) + "\n" for q in queries)
    out = subprocess.run([os.environ["TAVELNOR_WEB_REFERENCE"]], input=lines, capture_output=True,
                         text=True, check=True).stdout
    return [None if a == "-" else a.split("\t") for a in out.split("\n")[:-1]]


@contextlib.contextmanager
def chromium(*arguments):
    with tempfile.TemporaryDirectory(prefix="tavelnor-web-") as scratch:
        options = webdriver.ChromeOptions()
        options.binary_location = os.environ["TAVELNOR_CHROMIUM"]
        for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--window-size=1280,900", f"--user-data-dir={scratch}/profile", *arguments):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        service = Service(os.environ["TAVELNOR_CHROMEDRIVER"], log_path=os.path.join(scratch, "driver.log"))
        driver = webdriver.Chrome(service=service, options=options)
        driver.set_script_timeout(WAIT_S)
        try:
            yield driver
        finally:
            driver.quit()


def phone(driver):
    """360 x 640 CSS px with touch, as a phone shows the page."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def wait_until(driver, script, what, timeout=WAIT_S):
    """Waits until the script returns something true, and returns it."""
    end = time.monotonic() + timeout
    while True:
        value = driver.execute_script(script)
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError(what)
        time.sleep(0.05)


def open_page(driver, url):
    driver.get(url)
    wait_until(driver, "return document.documentElement.dataset.ready === 'true'", "the page got ready")


def memo(driver):
    """The answer's lines as shown ([] when the answer area is empty)."""
    text = driver.execute_script("return document.getElementById('Memo_show').textContent")
    return text.split("\n") if text else []


def errors(driver):
    """The console's errors since the last call."""
    return [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]


def run_axe(driver):
    """axe-core's WCAG 2.1 A/AA violations on the page as it is now."""
    with open(os.environ["TAVELNOR_WEB_AXE"], encoding="utf-8") as f:
        source = f.read()
    # Injected through the DevTools protocol, which the page's script policy does not govern.
    driver.execute_cdp_cmd("Runtime.evaluate", {"expression": source})
    return driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})
            .then(r => done(r.violations.map(v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))),
                  e => done(['axe failed: ' + e]));""")


def tap(driver, selector):
    """A finger's tap on the element's centre (touch events, as a phone sends them)."""
    x, y = driver.execute_script("""
        const r = document.querySelector(arguments[0]).getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];""", selector)
    point = {"x": x, "y": y}
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def in_view(driver, selector):
    """Whether the element lies wholly inside the viewport, with no scrolling."""
    return driver.execute_script("""
        const r = document.querySelector(arguments[0]).getBoundingClientRect();
        return r.width > 0 && r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;""",
                                 selector)


def first_line_in_view(driver):
    """Whether the answer's first line is painted inside the viewport."""
    return driver.execute_script("""
        const memo = document.getElementById('Memo_show');
        if (!memo.firstChild) return false;
        const range = document.createRange();
        range.setStart(memo.firstChild, 0);
        range.setEnd(memo.firstChild, 1);
        const r = range.getBoundingClientRect();
        const box = memo.getBoundingClientRect();
        return r.height > 0 && r.top >= Math.max(0, box.top) && r.bottom <= Math.min(innerHeight, box.bottom);""")
