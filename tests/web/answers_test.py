#!/usr/bin/python3
"""The page's answers against the lookup library's, through the address: every province alone,
every province with every letter A-Z, written plates and a table of places; then hostile
addresses, which must inject nothing, run nothing and log no error."""
import sys
import urllib.parse

from webpage import NO_RESULT, WAIT_S, Server, check, chromium, errors, finish, memo, open_page, reference, wait_until

LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"

# Place queries: whole names, parts, the 省/市/地区 and bracket forms, lower-case letters,
# the table's odd blanks, and text that matches nothing.
PLACES = [
    "青岛", "北京", "北京市", "四川省", "四川", "广东省深圳市", "深圳", "昌都地区", "地区", "市", "省",
    "（京）", "(黑)", "黑", "京a", "粤b", "a", "内蒙古", "锡林郭勒", "自治州", "临沧", "西藏（藏）",
    "重庆", "Z", "zz", "伦敦", "xyz", "京A北京市（京）北京市", "台州",
    # Whole plates and texts meant as plates, typed into the place box.
    "粤BD12345", "粤b·12345", "WJ粤1006X", "189001使", "粤B123456", "粤B1O345", "京A12345警", "粤B123",
]
# Written plates as people type them, answered as the command line answers them, with a
# whole plate's kind.
TEXTS = ["粤B12345", "粤B·12345", "粤b", "京", "京·", "粤 b 12345", "京Z00000", "蒙M",
         "粤BD12345", "WJ粤1006X", "京·X2345应急", "民航B9016", "粤B123456", "京Z123456"]


def main():
    provinces = None
    server = Server()
    # Hundreds of address changes in a row: Chromium's flooding protection would drop some.
    with chromium("--disable-ipc-flooding-protection") as driver:
        open_page(driver, server.url)
        provinces = driver.execute_script(
            "return Array.from(document.querySelectorAll('#provinces button'), b => b.textContent)")
        check(len(provinces) == 31 and provinces[0] == "京", "31 abbreviations in the chooser, 京 first")

        queries, addresses = [], []
        for p in provinces:
            queries.append(("text", p))
            addresses.append(p)
            for letter in LETTERS:
                queries.append(("plate", p, letter))
                addresses.append(p + letter)
        for text in TEXTS:
            queries.append(("text", text))
            addresses.append(text)
        for place in PLACES:
            queries.append(("place", place))
            addresses.append("place=" + place)
        expected = reference(queries)

        # One script walks every address in turn, each shown before the next is set. Hundreds
        # of them take seconds on an idle machine, but more than the usual script time limit
        # when the machine is busy (a timeout was seen under a full test run).
        driver.set_script_timeout(300)
        shown_all = driver.execute_async_script("""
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
            next();""", ["#" + urllib.parse.quote(a) for a in addresses])
        driver.set_script_timeout(WAIT_S)
        wrong = [f"{a}: {s.split(chr(10))[:3]} != {lines[:3]}"
                 for a, s, lines in zip(addresses, shown_all, expected) if s.split("\n") != lines]
        check(not wrong, f"{len(queries)} addresses answer as the library: " + "; ".join(wrong[:5]))
        check(not errors(driver), "no console errors over the differential run")

        # Hostile addresses, each a fresh load.
        hostile = {
            "markup": "#<img src=x onerror=window.pwned=1>",
            "markup as a place": "#place=<img src=x onerror=window.pwned=1>",
            "encoded markup": "#" + urllib.parse.quote("<img src=x onerror=window.pwned=1>"),
            "100 KB fragment": "#" + "<script>window.pwned=1</script>" * 3300,
            "100 KB place": "#place=" + "x" * 100_000,
            "lone high surrogate": "#%ED%A0%80",
            "lone low surrogate as a place": "#place=%ED%B0%80",
            "cut UTF-8": "#%E0%A4",
            "UTF-16 escape": "#%uD800A",
        }
        for n, (name, fragment) in enumerate(hostile.items()):
            driver.get(f"{server.url}?hostile={n}{fragment}")
            wait_until(driver, "return document.documentElement.dataset.ready === 'true'", "ready")
            state = driver.execute_script("""
                return {pwned: window.pwned !== undefined,
                        elements: document.querySelectorAll('#Memo_show *, img, script:not([src])').length};""")
            shown = memo(driver)
            check(not state["pwned"] and state["elements"] == 0 and shown in ([], [NO_RESULT]),
                  f"hostile address, {name}: nothing injected or run, shows {shown[:1] or 'nothing'}")
            logged = errors(driver)
            check(not logged, f"hostile address, {name}: no console error {logged[:1]}")
    server.stop()
    finish()


if __name__ == "__main__":
    sys.exit(main())
