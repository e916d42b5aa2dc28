#!/usr/bin/python3
"""How fast the web page answers in headless Chromium on this machine (see README.md).

    bench/web/web_bench.py [DIR] [RUNS]

DIR is the built page (default build-web, from scripts/web.sh --build-only). It measures:
- navigation to the first answer painted for #粤B, against the same page with an empty script
  (the floor: what loading the page costs before any of our code runs; with no script there is
  no service worker, so the floor's files come from the loopback server, the page's from the
  worker's cache);
- a tap on a letter (from the finger lifted: touchend) to its answer painted, against one
  frame (16.7 ms).
Each figure is the median and the slowest of RUNS (default 30) runs, after one warm-up visit
that lets the service worker cache the page (as a returning user has it)."""
import os
import shutil
import statistics
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.join(root, "tests", "web"))
os.environ.setdefault("TAVELNOR_WEB_DIR", os.path.join(root, "build-web"))
os.environ.setdefault("TAVELNOR_WEB_SERVER", os.path.join(root, "web", "serve.py"))
os.environ.setdefault("TAVELNOR_CHROMIUM", shutil.which("chromium") or "/usr/bin/chromium")
os.environ.setdefault("TAVELNOR_CHROMEDRIVER", shutil.which("chromedriver") or "/usr/bin/chromedriver")

from webpage import Server, chromium, phone, tap, wait_until  # noqa: E402

# Runs before the page's own script: notes when the answer area first gets text, and when the
# frame that paints it is done (the second animation frame after the change: the first runs
# before that frame's paint, the second once it has been drawn, so this errs by up to a frame
# on the slow side).
PROBE = """
window.__bench = {};
new MutationObserver((changes, observer) => {
    const memo = document.getElementById('Memo_show');
    if (!memo || !memo.textContent) return;
    const shown = performance.now();
    requestAnimationFrame(() => requestAnimationFrame(() => {
        window.__bench.answer = shown;
        window.__bench.painted = performance.now();
    }));
}).observe(document, {subtree: true, childList: true, characterData: true});
document.addEventListener('DOMContentLoaded', () => {
    requestAnimationFrame(() => requestAnimationFrame(() => { window.__bench.loaded = performance.now(); }));
});
addEventListener('touchend', (e) => { window.__bench.touched = e.timeStamp; }, true);
"""


def spread(values):
    values = sorted(values)
    return f"median {statistics.median(values):6.1f} ms, slowest {values[-1]:6.1f} ms"


def navigation(driver, url, key, runs, worker=True):
    driver.get(url)  # warm-up: the service worker caches the page
    if worker:
        driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
    times = []
    for i in range(runs):
        driver.get(f"{url.split('#')[0]}?run={i}#{url.split('#')[1]}" if "#" in url else f"{url}?run={i}")
        times.append(wait_until(driver, f"return window.__bench && window.__bench.{key}", key))
    return times


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.environ["TAVELNOR_WEB_DIR"]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    with tempfile.TemporaryDirectory(prefix="tavelnor-web-bench-") as scratch:
        empty = os.path.join(scratch, "empty")
        shutil.copytree(folder, empty)
        open(os.path.join(empty, "page.js"), "w").close()

        server = Server(folder)
        with chromium() as driver:
            phone(driver)
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
            first = navigation(driver, server.url + "#%E7%B2%A4B", "painted", runs)
            # Taps: 粤 once, then B and C in turn, each answer painted before the next tap.
            taps, in_page = [], []
            driver.get(server.url + "?taps")
            wait_until(driver, "return document.documentElement.dataset.ready === 'true'", "ready")
            tap(driver, "#provinces button[data-index='18']")
            wait_until(driver, "return location.hash !== ''", "粤")
            for i in range(runs):
                driver.execute_script("window.__bench = {}")
                tap(driver, f"#letters button[data-index='{1 + i % 2}']")
                b = wait_until(driver, "return window.__bench.painted && window.__bench", "tap painted")
                taps.append(b["painted"] - b["touched"])
                in_page.append(b["answer"] - b["touched"])
        server.stop()

        server = Server(empty)
        with chromium() as driver:
            phone(driver)
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
            floor = navigation(driver, server.url + "#%E7%B2%A4B", "loaded", runs, worker=False)
        server.stop()

    print(f"navigation to #粤B's answer painted:  {spread(first)}")
    print(f"  floor, the page with an empty script: {spread(floor)}")
    print(f"tap on a letter to its answer painted:  {spread(taps)}")
    print(f"  of which to the answer in the page:   {spread(in_page)}")
    print("  floor, one frame:                      median   16.7 ms")


if __name__ == "__main__":
    main()
