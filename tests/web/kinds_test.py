#!/usr/bin/python3
"""Whole plates on the page, in one engine: the address and the place box show a plate's region
lines and then its kind, or what is wrong with a text meant as a plate; a plate typed into the
box is kept as #place=… and answers the same after a reload and after Back. Short plates and
places answer as they always have.

    kinds_test.py ENGINE    (chromium, webkit or firefox: engines.py)"""
import sys
import urllib.parse

from engines import engine, memo, open_page, wait_until, wrong_answers
from webpage import NO_RESULT, Server, check, finish

YUE_B = "粤B广东省（粤）深圳市"
JING = [f"京{c}北京市（京）北京市" for c in "ABCDEFGHJKLMY"]
NEW_ENERGY = [YUE_B, "小型新能源汽车号牌（纯电动）"]
# Each address with its one right answer, written out.
ADDRESSES = [
    ("粤BD12345", NEW_ENERGY),
    ("粤B12345F", [YUE_B, "大型新能源汽车号牌（非纯电动）"]),
    ("WJ粤1006X", ["武警号牌 广东省"]),
    ("189001使", ["使馆汽车号牌"]),
    ("粤B123456", [YUE_B, "不是有效号牌：号码位数过多"]),
    ("京A", ["京A北京市（京）北京市"]),
    ("粤B", [YUE_B]),
    ("京", JING),
    ("place=北京", JING),
    ("place=粤BD12345", NEW_ENERGY),
    ("place=京·X2345应急", ["应急救援车辆号牌 北京市"]),
    ("place=粤B1O345", [YUE_B, "不是有效号牌：序号不用字母O和I（可能是0和1）"]),
    ("place=粤B123", [NO_RESULT]),
]

# The value set and the input event fired: what a keyboard's typing does to the box.
TYPE = """
    const box = document.getElementById('place');
    box.focus();
    box.value = arguments[0];
    box.dispatchEvent(new InputEvent('input', {bubbles: true, data: arguments[0].slice(-1), inputType: 'insertText'}));
    box.blur();"""
SHOWS_NEW_ENERGY = "return document.getElementById('Memo_show').textContent.includes('新能源')"


def hash_of(browser):
    return urllib.parse.unquote(browser.script("return location.hash"))


def main():
    name = sys.argv[1]
    server = Server()
    with engine(name) as browser:
        open_page(browser, server.url)
        wrong = wrong_answers(browser, ADDRESSES)
        check(not wrong, f"{name}: whole plates and places by address: " + "; ".join(wrong))

        # Typed into the place box: the answer, the address, a reload, Back.
        open_page(browser, server.url + "#" + urllib.parse.quote("place=青岛"))
        browser.script(TYPE, "粤bd12345")
        wait_until(browser, SHOWS_NEW_ENERGY, "the typed plate answered")
        check(memo(browser) == NEW_ENERGY, f"{name}: typed plate shows {memo(browser)}")
        check(hash_of(browser) == "#place=粤bd12345", f"{name}: typed plate kept in the address: {hash_of(browser)}")
        browser.reload()
        wait_until(browser, "return document.documentElement.dataset.ready === 'true'", "ready after reload")
        check(memo(browser) == NEW_ENERGY, f"{name}: after a reload: {memo(browser)}")
        # A tap leaves the next entry (WebKit's Back passes over entries a script made alone).
        browser.click('#provinces button[data-index="0"]')
        wait_until(browser, "return decodeURIComponent(location.hash) === '#京'", "京 tapped")
        browser.back()
        wait_until(browser, SHOWS_NEW_ENERGY, "Back to the typed plate")
        check(memo(browser) == NEW_ENERGY and hash_of(browser) == "#place=粤bd12345",
              f"{name}: after Back: {memo(browser)} at {hash_of(browser)}")
    server.stop()
    finish()


if __name__ == "__main__":
    sys.exit(main())
