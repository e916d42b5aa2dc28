#!/usr/bin/python3
"""The page at desktop size with the keyboard alone: Tab reaches the province chooser, the
arrow keys move in it, Enter and Space choose; the place box answers what is typed, Enter there
only commits it; the focused control is always visibly marked."""
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from webpage import Server, check, chromium, errors, finish, memo, open_page, reference, wait_until


def press(driver, *keys):
    actions = ActionChains(driver)
    for key in keys:
        actions.send_keys(key)
    actions.perform()


def focused(driver):
    """The focused element's id or text, and whether its focus mark is drawn."""
    return driver.execute_script("""
        const e = document.activeElement;
        const style = getComputedStyle(e);
        return [e.id || e.textContent, e.matches(':focus-visible') && style.outlineStyle !== 'none'
                && parseFloat(style.outlineWidth) >= 2];""")


def main():
    server = Server()
    yue, qingdao = reference([("text", "粤"), ("place", "青岛")])
    with chromium() as driver:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False})
        open_page(driver, server.url)
        # Tab until the province chooser has the focus: it takes one Tab stop, on 京.
        for _ in range(10):
            press(driver, Keys.TAB)
            if focused(driver)[0] == "京":
                break
        name, marked = focused(driver)
        check(name == "京", "Tab reaches the province chooser at 京")
        check(marked, "the focused province is visibly marked")
        # 粤 is 18 places on in the chooser's order.
        press(driver, *[Keys.ARROW_RIGHT] * 18)
        check(focused(driver)[0] == "粤", "the arrow keys move to 粤")
        press(driver, Keys.ENTER)
        wait_until(driver, "return location.hash !== ''", "Enter answered")
        check(memo(driver) == yue, "Enter on 粤: the province's own lines")
        name, marked = focused(driver)
        check(name == "A" and marked, "the focus goes on to the letters, at A, visibly")
        press(driver, Keys.ARROW_RIGHT, Keys.SPACE)
        wait_until(driver, "return decodeURIComponent(location.hash) === '#粤B'", "Space answered")
        check(memo(driver) == ["粤B广东省（粤）深圳市"], "Space on B: 粤B广东省（粤）深圳市")

        press(driver, Keys.TAB)
        name, marked = focused(driver)
        check(name == "place" and marked, "Tab goes on to the place box, visibly")
        press(driver, "青岛")
        wait_until(driver, "return document.getElementById('Memo_show').textContent.includes('青岛')",
                   "typing answered")
        check(memo(driver) == qingdao, "typed 青岛: the two 青岛 lines")
        address = driver.current_url
        press(driver, Keys.ENTER)
        check(memo(driver) == qingdao and driver.current_url == address and focused(driver)[0] == "place",
              "Enter in the place box only commits the text")
        # Typing left one history entry: Back goes to the plate answer, not to 青.
        driver.back()
        wait_until(driver, "return decodeURIComponent(location.hash) !== '#place=青岛'", "Back")
        check(driver.execute_script("return decodeURIComponent(location.hash)") == "#粤B"
              and memo(driver) == ["粤B广东省（粤）深圳市"], "Back after typing returns to the 粤B answer")
        driver.forward()
        wait_until(driver, "return decodeURIComponent(location.hash) === '#place=青岛'", "Forward")
        driver.find_element("id", "place").click()
        # Shift+Tab back: the letters are one stop, and typing a place left them where they were.
        ActionChains(driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        check(focused(driver)[0] == "A", f"Shift+Tab goes back to the letters, one stop ({focused(driver)[0]})")
        check(not errors(driver), "no console errors")
    server.stop()
    finish()


if __name__ == "__main__":
    sys.exit(main())
