#!/usr/bin/python3
"""Whole plates on the page: the address and the place box show a plate's region lines and then
its kind, or what is wrong with a text meant as a plate; a plate typed into the box is kept as
#place=… and answers the same after a reload and after Back. Short plates and places answer as
they always have."""
import sys
import urllib.parse

from webpage import NO_RESULT, Server, check, chromium, finish, memo, open_page, wait_until

YUE_B = "粤B广东省（粤）深圳市"
JING = [f"京{c}北京市（京）北京市" for c in "ABCDEFGHJKLMY"]
# Each address with its one right answer.
ADDRESSES = {
    "粤BD12345": [YUE_B, "小型新能源汽车号牌（纯电动）"],
    "粤B12345F": [YUE_B, "大型新能源汽车号牌（非纯电动）"],
    "WJ粤1006X": ["武警号牌 广东省"],
    "189001使": ["使馆汽车号牌"],
    "粤B123456": [YUE_B, "不是有效号牌：号码位数过多"],
    "京A": ["京A北京市（京）北京市"],
    "粤B": [YUE_B],
    "京": JING,
    "place=北京": JING,
    "place=粤BD12345": [YUE_B, "小型新能源汽车号牌（纯电动）"],
    "place=京·X2345应急": ["应急救援车辆号牌 北京市"],
    "place=粤B1O345": [YUE_B, "不是有效号牌：序号不用字母O和I（可能是0和1）"],
    "place=粤B123": [NO_RESULT],
}


def hash_of(driver):
    return urllib.parse.unquote(driver.execute_script("return location.hash"))


def main():
    server = Server()
    with chromium() as driver:
        for address, expected in ADDRESSES.items():
            open_page(driver, f"{server.url}#{urllib.parse.quote(address)}")
            shown = memo(driver)
            check(shown == expected, f"#{address}: shows {shown[:3]}")

        # Typed into the place box, as a person types: the answer, the address, a reload, Back.
        open_page(driver, server.url + "#" + urllib.parse.quote("place=青岛"))
        box = driver.find_element("id", "place")
        box.clear()
        box.send_keys("粤bd12345")
        wait_until(driver, "return document.getElementById('Memo_show').textContent.includes('新能源')",
                   "the typed plate answered")
        expected = [YUE_B, "小型新能源汽车号牌（纯电动）"]
        check(memo(driver) == expected, f"typed plate: shows {memo(driver)}")
        box.send_keys("\n")
        driver.execute_script("document.getElementById('place').blur()")
        check(hash_of(driver) == "#place=粤bd12345", f"typed plate kept in the address: {hash_of(driver)}")
        driver.refresh()
        wait_until(driver, "return document.documentElement.dataset.ready === 'true'", "ready after reload")
        check(memo(driver) == expected, f"after a reload: {memo(driver)}")
        driver.execute_script("location.hash = arguments[0]", "#" + urllib.parse.quote("京A"))
        wait_until(driver, "return document.getElementById('Memo_show').textContent.startsWith('京A')", "京A")
        driver.back()
        wait_until(driver, "return document.getElementById('Memo_show').textContent.includes('新能源')",
                   "Back to the typed plate")
        check(memo(driver) == expected and hash_of(driver) == "#place=粤bd12345", f"after Back: {memo(driver)}")
    server.stop()
    finish()


if __name__ == "__main__":
    sys.exit(main())
