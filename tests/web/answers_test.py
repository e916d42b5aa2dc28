#!/usr/bin/python3
"""The page's answers against the lookup library's, through the address: every province alone,
every province with every letter A-Z, written plates and a table of places; then hostile
addresses, which must inject nothing, run nothing, log no error and show their one answer.

    answers_test.py ENGINE    (chromium, webkit or firefox: engines.py)"""
import sys
import urllib.parse

from engines import engine, memo, open_page, wait_until, wrong_answers
from webpage import NO_RESULT, Server, check, finish, reference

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


# Hostile addresses, each a fresh load, and the one answer each must show: nothing where the
# address is no plate or cannot be decoded, the no-match text where it is a place that matches
# nothing.
HOSTILE = [
    ("markup", "#<img src=x onerror=window.pwned=1>", []),
    ("markup as a place", "#place=<img src=x onerror=window.pwned=1>", [NO_RESULT]),
    ("encoded markup", "#" + urllib.parse.quote("<img src=x onerror=window.pwned=1>"), []),
    ("100 KB fragment", "#" + "<script>window.pwned=1</script>" * 3300, []),
    ("100 KB place", "#place=" + "x" * 100_000, [NO_RESULT]),
    ("lone high surrogate", "#%ED%A0%80", []),
    ("lone low surrogate as a place", "#place=%ED%B0%80", []),
    ("cut UTF-8", "#%E0%A4", []),
    ("UTF-16 escape", "#%uD800A", []),
]


def no_errors(browser, what):
    logged = browser.errors()
    check(not logged, f"{what}: no error in the page or on the console {logged[:3]}")


def main():
    name = sys.argv[1]
    server = Server()
    # Hundreds of address changes in a row: Chromium's flooding protection would drop some.
    with engine(name, "--disable-ipc-flooding-protection") as browser:
        open_page(browser, server.url)
        provinces = browser.script(
            "return Array.from(document.querySelectorAll('#provinces button'), b => b.textContent)")
        check(len(provinces) == 31 and provinces[0] == "京", f"{name}: 31 abbreviations in the chooser, 京 first")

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
        wrong = wrong_answers(browser, list(zip(addresses, reference(queries))))
        check(not wrong, f"{name}: {len(queries)} addresses answer as the library: " + "; ".join(wrong[:5]))
        no_errors(browser, f"{name}, the differential run")

        for n, (what, fragment, expected) in enumerate(HOSTILE):
            browser.get(f"{server.url}?hostile={n}{fragment}")
            wait_until(browser, "return document.documentElement.dataset.ready === 'true'", "ready")
            state = browser.script("""
                return {pwned: window.pwned !== undefined,
                        elements: document.querySelectorAll('#Memo_show *, img, script:not([src])').length};""")
            shown = memo(browser)
            check(not state["pwned"] and state["elements"] == 0,
                  f"{name}, hostile address, {what}: nothing injected or run")
            check(shown == expected, f"{name}, hostile address, {what}: shows {shown[:1] or 'nothing'}, "
                  f"expected {expected or 'nothing'}")
            no_errors(browser, f"{name}, hostile address, {what}")
    server.stop()
    finish()


if __name__ == "__main__":
    sys.exit(main())
