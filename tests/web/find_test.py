#!/usr/bin/python3
"""Messages with plates in the place box, in one engine: each address, typed text or pasted text
with the lines the page must show. A message's plates come as blocks (the plate as written, its
region lines, its kind), after a whole plate, a place and a short plate typed wrong; a pasted
line break is a blank; only texts of at most 32 characters are kept in the address.

    find_test.py ENGINE    (chromium, webkit or firefox: engines.py)"""
import sys
import urllib.parse

from engines import engine, memo, open_page, wait_until
from webpage import NO_RESULT, Server, check, finish

YUE_B = "粤B广东省（粤）深圳市"
JING_A = "京A北京市（京）北京市"
MESSAGE = "刚才那辆粤BD12345的车又来了"
TWENTY_ONE = "，".join(f"粤B1234{i % 10}" for i in range(21))

# (how the text arrives, the text, the lines shown). "address": #…; "typed": keys into the
# box; "pasted": a paste into the empty box.
TABLE = [
    ("address", "place=" + MESSAGE, ["粤BD12345", YUE_B, "小型新能源汽车号牌（纯电动）"]),
    ("typed", MESSAGE, ["粤BD12345", YUE_B, "小型新能源汽车号牌（纯电动）"]),
    ("pasted", MESSAGE, ["粤BD12345", YUE_B, "小型新能源汽车号牌（纯电动）"]),
    ("typed", "粤B12345的车又来了", ["粤B12345", YUE_B, "普通汽车号牌"]),
    ("address", "place=京A12345和WJ粤1006X",
     ["京A12345", JING_A, "普通汽车号牌", "WJ粤1006X", "武警号牌 广东省"]),
    # A line break is a blank: 6 is not taken into the plate before it.
    ("pasted", "粤B12345\n6号车位", ["粤B12345", YUE_B, "普通汽车号牌"]),
    ("pasted", "粤B12345\r\n6号车位", ["粤B12345", YUE_B, "普通汽车号牌"]),
    ("address", "place=粤B12345\n6号车位", ["粤B12345", YUE_B, "普通汽车号牌"]),
    # Before the plates in a text: a whole plate, a place, a plate typed wrong.
    ("typed", "粤BD12345", [YUE_B, "小型新能源汽车号牌（纯电动）"]),
    ("address", "place=青岛", ["鲁B山东省（鲁）青岛市", "鲁U山东省（鲁）青岛市增补"]),
    ("address", "place=京A12345警", [JING_A, "不是有效号牌：号码位数过多"]),
    # After them: a long text meant as a plate, then no match.
    ("typed", "粤B1234567890的车", [YUE_B, "不是有效号牌：号码位数过多"]),
    ("typed", "SN12345 GB 50016-2014", [NO_RESULT]),
    # Twenty blocks, then how many more.
    ("pasted", TWENTY_ONE,
     [line for i in range(20) for line in (f"粤B1234{i % 10}", YUE_B, "普通汽车号牌")] + ["另有 1 个号牌未列出"]),
]


# The value set and the input event fired, as a keyboard's typing does; and a paste of plain
# text, as the system's clipboard gives it.
TYPE = """
    const box = document.getElementById('place');
    box.focus();
    box.value = arguments[0];
    box.dispatchEvent(new InputEvent('input', {bubbles: true, data: arguments[0].slice(-1), inputType: 'insertText'}));"""
PASTE = """
    const box = document.getElementById('place');
    box.focus();
    box.value = '';
    const data = new DataTransfer();
    data.setData('text/plain', arguments[0]);
    box.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));"""
SHOWN = "return document.getElementById('Memo_show').textContent !== ''"
HASH = "return decodeURIComponent(location.hash)"
BLUR = "document.getElementById('place').blur()"


def enter(browser, url, how, text):
    if how == "address":
        open_page(browser, f"{url}#{urllib.parse.quote(text)}")
        return
    open_page(browser, url)
    browser.script(TYPE if how == "typed" else PASTE, text)
    wait_until(browser, SHOWN, f"{how} {text!r} answered")


# Whether the engine's synthetic paste events carry their data: Firefox's do not (the event's
# clipboardData is an empty copy), so a paste there cannot be made by a script.
PASTE_CARRIES = """
    const data = new DataTransfer();
    data.setData('text/plain', 'x');
    const event = new ClipboardEvent('paste', {clipboardData: data});
    return event.clipboardData !== null && event.clipboardData.getData('text/plain') === 'x';"""


def run_table(browser, url):
    name = browser.name
    open_page(browser, url)
    pastes = browser.script(PASTE_CARRIES)
    if not pastes:
        print(f"{name}: a script's paste event carries no text here; the pasted rows are not tried")
    for how, text, expected in TABLE:
        if how == "pasted" and not pastes:
            continue
        enter(browser, url, how, text)
        shown = memo(browser)
        check(shown == expected, f"{name}: {how} {text!r}: shows {shown[:4]} (of {len(shown)})")

    # The address keeps a typed plate, never a long message.
    enter(browser, url, "typed", "粤B12345的车又来了")
    browser.script(BLUR)
    check(browser.script(HASH) == "#place=粤B12345的车又来了", f"{name}: a short text is kept in the address")
    long_message = "今天下午三点，" + MESSAGE + "，停在公司楼下的停车场入口"
    enter(browser, url, "typed", long_message)
    browser.script(BLUR)
    check(browser.script(HASH) == "", f"{name}: a message of {len(long_message)} characters is not kept")
    check(memo(browser) == ["粤BD12345", YUE_B, "小型新能源汽车号牌（纯电动）"], f"{name}: the long message is answered")
    if pastes:
        enter(browser, url, "pasted", long_message)
        check(browser.script(HASH) == "", f"{name}: a pasted long message is not kept")


def main():
    server = Server()
    with engine(sys.argv[1]) as browser:
        run_table(browser, server.url)
    server.stop()
    finish()


if __name__ == "__main__":
    sys.exit(main())
