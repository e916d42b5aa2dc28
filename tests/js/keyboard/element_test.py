#!/usr/bin/python3
"""<tavelnor-plate-input> in one engine at 360 x 640, driven as a user drives it: real clicks on
the buttons of its open shadow root, real key presses, a real paste through the clipboard.

- the key sequences of sequences.py, with the keys enabled and disabled after each step, the
  boxes, the box being typed into and the eighth box's marks;
- a paste of a whole plate, and pastes with a character that cannot come (the part before it
  kept, the character and the reason said in the live region);
- delete, a disabled key pressed (nothing changes, the focus stays), the hardware keyboard's
  letters, digits and Backspace;
- the pad as a phone's keyboard: closed, the form's next field in view; a tap on the boxes opens
  it at the bottom, at most 288 px tall, the same on both pages, the boxes and their status
  line above it (room made at the end of a short page); keys of 32 x 40 px or more, the
  function keys 44 px; 完成, Escape, a tap outside and leaving close it; the module's styles
  shown under the page's style-src 'self';
- as a form control: input for each change the user makes, change when the user is done (完成,
  Enter, leaving), the value a form would send (FormData), validity as <input pattern>'s
  (required, a start of a plate, allow-partial, setCustomValidity), labels and a <label>'s click,
  the value attribute as the default;
- screenshots of the demo page at 360 x 640 (closed, open on the start page, open on the letters
  after 粤B), when a folder is given for them.

The form is served from the packed package's own files (TAVELNOR_JS_DIR/package) with page/;
the demo page from the web build (TAVELNOR_WEB_DIR).

    element_test.py ENGINE    (chromium, webkit or firefox: tests/web/engines.py)"""
import os
import shutil
import sys
import tempfile
import time

from sequences import SEQUENCES

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from engines import engine, wait_until  # noqa: E402 - the web tests' folder first
from webpage import Server, check, finish  # noqa: E402

LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]
DIGITS = [str(d) for d in range(10)]
CONTROLS = ("start", "rest", "delete", "paste", "done")
EIGHTH = ("energy", "optional", "unused")
# The pad's height at most: 45 % of a phone's 640 px; a key's size at least, a function key's.
TALLEST = 288
KEY = (32, 40)
FUNCTION_KEY = 44

# Everything the checks read from an element, in one call.
STATE = """
    const host = document.querySelector(arguments[0]);
    const root = host.shadowRoot;
    const parts = (e) => (e.getAttribute('part') || '').split(/\\s+/);
    const boxes = Array.from(root.querySelectorAll('[part~="box"]'));
    const shown = (e) => e.getClientRects().length > 0;
    const page = root.querySelector('[data-page]:not([hidden])');
    return {
        value: host.value,
        boxes: boxes.map((b) => b.textContent),
        current: boxes.map((b, i) => parts(b).includes('current') ? i : -1).filter((i) => i >= 0),
        eighth: boxes.length === 8 ? parts(boxes[7]).filter((p) => p !== 'box') : null,
        page: page ? page.dataset.page : null,
        open: root.querySelector('[part~="boxes"]').getAttribute('aria-expanded'),
        padShown: shown(root.querySelector('[part~="keys"]')),
        keys: Array.from(root.querySelectorAll('[part~="keys"] button')).map((b) =>
            [b.dataset.key, b.getAttribute('aria-disabled') === 'true', shown(b), b.hasAttribute('disabled')]),
        status: root.querySelector('[part~="status"]').textContent,
        reading: root.querySelector('[part~="reading"]').textContent,
        focus: document.activeElement === host ? (root.activeElement ? root.activeElement.dataset.key || 'boxes' : 'host')
                                               : (document.activeElement ? document.activeElement.localName : null),
    };"""

# A key's centre, once it is scrolled into view, if it is shown and nothing covers it.
WHERE = """
    const [selector, key] = arguments;
    const root = document.querySelector(selector).shadowRoot;
    const button = Array.from(root.querySelectorAll('[part~="keys"] button'))
        .find((b) => b.dataset.key === key && b.getClientRects().length > 0);
    if (!button) return 'not shown';
    button.scrollIntoView({block: 'nearest'});
    const r = button.getBoundingClientRect();
    const [x, y] = [r.left + r.width / 2, r.top + r.height / 2];
    const hit = root.elementFromPoint(x, y);
    if (!hit || !button.contains(hit)) return 'covered by ' + (hit ? hit.outerHTML.slice(0, 60) : 'nothing');
    return [x, y];"""

BOXES_AT = """
    const boxes = document.querySelector(arguments[0]).shadowRoot.querySelector('[part~="boxes"]');
    boxes.scrollIntoView({block: 'nearest'});
    const r = boxes.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];"""

# Once the pad's slide and the page's scroll have ended: where things are (CSS px of the viewport),
# the keys' smallest sizes and the module's styles as the engine applied them.
SETTLED = """
    const root = document.querySelector(arguments[0]).shadowRoot;
    const keys = root.querySelector('[part~="keys"]');
    if (keys.getAnimations({subtree: true}).length) return null;
    const y = scrollY;
    if (window.lastScrollY !== y) { window.lastScrollY = y; return null; }
    const rect = (e) => { const r = e.getBoundingClientRect(); return {top: r.top, bottom: r.bottom, height: r.height}; };
    const shown = Array.from(keys.querySelectorAll('button')).filter((b) => b.getClientRects().length);
    const sizes = (buttons) => buttons.map((b) => b.getBoundingClientRect())
        .reduce((m, r) => [Math.min(m[0], r.width), Math.min(m[1], r.height)], [1e9, 1e9]);
    const box = getComputedStyle(root.querySelector('[part~="box"]'));
    return {
        innerHeight, scrollHeight: document.documentElement.scrollHeight,
        pad: rect(keys), boxes: rect(root.querySelector('[part~="boxes"]')),
        // The status line's bottom, with a line in it (a refusal said later).
        status: (() => { const e = root.querySelector('[part~="status"]'); const r = e.getBoundingClientRect();
                         return {bottom: Math.max(r.bottom, r.top + parseFloat(getComputedStyle(e).lineHeight))}; })(),
        key: sizes(shown.filter((b) => !b.closest('.controls'))),
        function: sizes(shown.filter((b) => b.closest('.controls'))),
        styled: [getComputedStyle(root.querySelector('[part~="boxes"]')).display, box.borderTopStyle,
                 getComputedStyle(keys).position],
    };"""

EVENTS = "return window.plateEvents.splice(0);"
SET_VALUE = "document.querySelector(arguments[0]).value = arguments[1];"
FORM = """
    const form = document.getElementById('form');
    const of = (id) => { const e = document.getElementById(id);
        return [e.checkValidity(), e.validationMessage, Object.keys(Object.getPrototypeOf(e.validity))
            .filter((k) => k !== 'valid' && e.validity[k])]; };
    return {sent: Array.from(new FormData(form).entries()), valid: form.checkValidity(),
            plate: of('plate'), other: of('other')};"""
# Whether the engine fires focus events here: a headless Firefox window, which never has the
# system's focus, fires none.
FOCUS_EVENTS = """
    const clip = document.getElementById('clip');
    let fired = false;
    clip.addEventListener('focus', () => { fired = true; }, {once: true});
    clip.focus();
    clip.blur();
    return fired;"""
IN_VIEW = """
    const r = document.getElementById(arguments[0]).getBoundingClientRect();
    return r.height > 0 && r.top >= 0 && r.bottom <= innerHeight;"""


def expand(keys, pad):
    """A row's key list as written (sequences.py) as data-keys."""
    out = []
    for token in keys.split():
        if token == "A-Z":
            out += LETTERS
        elif token == "0-9":
            out += DIGITS
        elif token == "*":
            out += pad
        else:
            out.append(token)
    return out


def state(browser, selector="#plate"):
    return browser.script(STATE, selector)


def press(browser, key, selector="#plate"):
    """A click on the key's button as shown; False when it is not shown or something covers it."""
    where = browser.script(WHERE, selector, key)
    if not isinstance(where, list):
        check(False, f"{browser.name}: the key {key} can be clicked ({where})")
        return False
    browser.click_at(*where)
    return True


def settled(browser, selector="#plate"):
    """Where things are once the pad has stopped moving."""
    browser.script("window.lastScrollY = undefined")
    try:
        return wait_until(browser, SETTLED.replace("arguments[0]", repr(selector)), "the pad stopped moving")
    except TimeoutError:
        check(False, f"{browser.name}: the pad and the page stop moving")
        return None


def tap_boxes(browser, selector="#plate"):
    """A click on the boxes, which opens the pad; where things are then."""
    browser.click_at(*browser.script(BOXES_AT, selector))
    return settled(browser, selector)


def after(value, key):
    """The value a press gives, as the row writes it: a key's text, one character fewer for
    delete, none for the page's keys."""
    if key == "delete":
        return value[:-1]
    return value if key in CONTROLS else value + key


def run_sequences(browser):
    name = browser.name
    tap_boxes(browser)
    for what, steps in SEQUENCES:
        browser.script(SET_VALUE, "#plate", "")
        value = ""
        typed = []
        for step in steps:
            key, enabled, disabled = step[:3]
            if key is not None:
                if not press(browser, key):
                    break
                value = after(value, key)
                typed.append(key)
            where = f"{name}: {what}: after {' '.join(typed) or 'nothing'}"
            got = state(browser)
            states = {}
            for k, off, _shown, _attribute in got["keys"]:
                states.setdefault(k, []).append(off)
            # The disabled attribute would take a key out of the focus order: aria-disabled alone.
            attribute = [k for k, _off, _shown, a in got["keys"] if a]
            check(not attribute, f"{where}: no key has the disabled attribute {attribute}")
            pad = [k for k in states if k not in CONTROLS]
            check(got["value"] == value, f"{where}: the value is {value!r} ({got['value']!r})")
            boxes = list(value) + [""] * (8 - len(value))
            check(got["boxes"] == boxes, f"{where}: the boxes hold {boxes} ({got['boxes']})")
            if len(value) < 7:
                check(got["current"] == [len(value)], f"{where}: box {len(value) + 1} is the current one "
                      f"({[i + 1 for i in got['current']]})")
            if key is None:
                check(got["page"] == "start", f"{where}: the abbreviations' page is shown ({got['page']})")
            wrong_on = [k for k in expand(enabled, pad) if k not in states or any(states[k])]
            wrong_off = [k for k in expand(disabled, pad) if k not in states or not all(states[k])]
            check(not wrong_on, f"{where}: enabled: {enabled or '-'} (disabled or missing: {wrong_on})")
            check(not wrong_off, f"{where}: disabled: {disabled or '-'} (enabled or missing: {wrong_off})")
            if len(step) > 3:
                marks = sorted(step[3].split())
                got_marks = sorted(m for m in got["eighth"] if m in EIGHTH)
                check(got_marks == marks, f"{where}: the eighth box is marked {marks} ({got['eighth']})")


# (text pasted into an empty element, the value kept, what the live region must name: the
# character refused and the reader's reason for it, docs/plates.md's phrase for its problem).
PASTES = [
    ("粤b·12345", "粤B12345", None),
    ("ＷＪ粤 1006x", "WJ粤1006X", None),
    ("粤B1234O5", "粤B1234", ("O", "序号不用字母O和I")),
    ("京A1234港", "京A1234", ("港", "港、澳只用于粤Z号牌")),
    ("粤B12345678", "粤B12345", ("6", "号码位数过多")),
]


def copy(browser, text):
    """The text copied from the form's text area with Control+C."""
    browser.script("const clip = document.getElementById('clip'); clip.value = arguments[0];"
                   "clip.scrollIntoView({block: 'nearest'}); clip.focus(); clip.select();", text)
    browser.press("Control+c")


def paste(browser, text):
    """A paste as a user makes one: the text copied, then Control+V on the element's boxes."""
    copy(browser, text)
    tap_boxes(browser)
    browser.press("Control+v")


def run_paste_key(browser):
    """The 粘贴 key, a phone's way to paste: it reads the clipboard, here once Chromium is told the
    user allowed it, and folds the text as a paste does."""
    name = browser.name
    origin = browser.script("return location.origin")
    browser.driver.execute_cdp_cmd("Browser.grantPermissions",
                                   {"permissions": ["clipboardReadWrite"], "origin": origin})
    browser.script(SET_VALUE, "#plate", "")
    copy(browser, "粤b·1O345")
    tap_boxes(browser)
    if not press(browser, "paste"):
        return
    try:
        got = wait_until(browser, "const v = document.getElementById('plate').value; return v === '粤B1' ? v : false",
                         "the 粘贴 key pasted", timeout=10)
    except TimeoutError:
        got = browser.script("return document.getElementById('plate').value")
    status = state(browser)["status"]
    check(got == "粤B1" and "O" in status and "序号不用字母O和I" in status,
          f"{name}: the 粘贴 key keeps 粤B1 of 粤b·1O345 and names O and why ({got!r}, {status!r})")


def run_pastes(browser):
    name = browser.name
    for text, kept, refused in PASTES:
        browser.script(SET_VALUE, "#plate", "")
        browser.script(EVENTS)
        paste(browser, text)
        got = state(browser)
        where = f"{name}: paste {text!r}"
        check(got["value"] == kept, f"{where}: the value is {kept!r} ({got['value']!r})")
        check(got["boxes"][:len(kept)] == list(kept), f"{where}: the boxes show it ({got['boxes']})")
        events = browser.script(EVENTS)
        check(["input", "plate", kept] in events, f"{where}: an input event ({events})")
        if refused is None:
            check(got["status"].strip() == "", f"{where}: the live region says nothing ({got['status']!r})")
        else:
            character, reason = refused
            check(character in got["status"] and reason in got["status"],
                  f"{where}: the live region names {character} and says {reason} ({got['status']!r})")
    # A whole plate pasted: its reading under the boxes, as the page shows it.
    browser.script(SET_VALUE, "#plate", "")
    paste(browser, "粤B·D12345")
    got = state(browser)
    check("粤B广东省（粤）深圳市" in got["reading"] and "小型新能源汽车号牌（纯电动）" in got["reading"],
          f"{name}: the reading of 粤BD12345 has its region and its kind ({got['reading']!r})")
    reading = browser.script("return document.getElementById('plate').reading")
    check(reading.get("kind") == "new-energy" and reading.get("valid") is True,
          f"{name}: the element's reading is the plate's ({reading})")


def closed(browser, where, selector="#plate"):
    got = state(browser, selector)
    check(got["open"] == "false" and not got["padShown"],
          f"{where}: the pad is closed (aria-expanded {got['open']}, shown {got['padShown']})")


def run_keys(browser):
    """Delete, a disabled key, the hardware keyboard, and the events each change fires: input as
    the user changes the value, change when the user is done."""
    name = browser.name
    browser.script(SET_VALUE, "#plate", "")
    browser.script(EVENTS)
    tap_boxes(browser)
    for key in ("粤", "B", "1", "2", "3", "4", "5"):
        press(browser, key)
    events = browser.script(EVENTS)
    wanted = [["input", "plate", v] for v in ("粤", "粤B", "粤B1", "粤B12", "粤B123", "粤B1234", "粤B12345")]
    check(events == wanted, f"{name}: each press an input event, no change while typing ({events})")
    check(state(browser)["focus"] == "boxes", f"{name}: the keys leave the focus in the boxes")
    press(browser, "done")
    check(browser.script(EVENTS) == [["change", "plate", "粤B12345"]], f"{name}: 完成 fires change")
    closed(browser, f"{name}: after 完成")

    # A disabled key, clicked and pressed from the keyboard: nothing changes, the focus stays.
    tap_boxes(browser)
    got = state(browser)
    if check(dict((k, off) for k, off, _, _ in got["keys"]).get("港") is True, f"{name}: 港 is disabled after 粤B12345"):
        press(browser, "港")
        clicked = state(browser)
        check(clicked["value"] == "粤B12345", f"{name}: a click on the disabled 港 changes nothing ({clicked['value']!r})")
        browser.script("""
            const root = document.getElementById('plate').shadowRoot;
            Array.from(root.querySelectorAll('button')).find((b) => b.dataset.key === '港' && b.getClientRects().length)
                .focus();""")
        browser.press("Enter", " ")
        pressed = state(browser)
        check(pressed["value"] == "粤B12345", f"{name}: Enter and Space on the disabled 港 change nothing "
              f"({pressed['value']!r})")
        check(pressed["focus"] == "港", f"{name}: the focus stays on the disabled 港 ({pressed['focus']})")
        check(browser.script(EVENTS) == [], f"{name}: a disabled key fires no event")

    # Leaving the element is done as well: change, and the pad closes.
    press(browser, "D")
    browser.click_at(*browser.script(
        "const r = document.getElementById('after').getBoundingClientRect(); return [r.left + 10, r.top + r.height / 2]"))
    events = browser.script(EVENTS)
    check(events == [["input", "plate", "粤B12345D"], ["change", "plate", "粤B12345D"]],
          f"{name}: D, then the next field clicked: input, then change ({events})")
    closed(browser, f"{name}: after the next field was clicked")

    # The focus leaving by other means than a tap: done too. (A headless Firefox window fires no
    # focus events: there a tap outside is what is done.)
    if browser.script(FOCUS_EVENTS):
        tap_boxes(browser)
        press(browser, "delete")
        browser.script("document.getElementById('after').focus()")
        wait_until(browser, "return window.plateEvents.length >= 2", "change after the focus left", timeout=5)
        events = browser.script(EVENTS)
        check(events == [["input", "plate", "粤B12345"], ["change", "plate", "粤B12345"]],
              f"{name}: the focus moved to the next field by a script: change ({events})")
        closed(browser, f"{name}: after the focus moved to the next field")
        tap_boxes(browser)
        press(browser, "D")
        press(browser, "done")
        browser.script(EVENTS)
    else:
        print(f"{name}: not checked here: the focus leaving without a tap (the engine fires no focus events)")

    # Escape closes the pad and keeps the focus; a tap outside closes it.
    tap_boxes(browser)
    press(browser, "delete")
    got = state(browser)
    check(got["value"] == "粤B12345" and got["boxes"][7] == "", f"{name}: delete takes the last character away "
          f"({got['value']!r}, {got['boxes']})")
    browser.press("Escape")
    closed(browser, f"{name}: after Escape")
    check(state(browser)["focus"] == "boxes", f"{name}: after Escape the boxes keep the focus")
    check(browser.script(EVENTS) == [["input", "plate", "粤B12345"]], f"{name}: delete an input event, Escape none")
    tap_boxes(browser)
    browser.click_at(*browser.script(
        "const r = document.getElementById('title').getBoundingClientRect(); return [r.right - 4, r.top + r.height / 2]"))
    closed(browser, f"{name}: after a tap outside")
    check(browser.script(EVENTS) == [["change", "plate", "粤B12345"]], f"{name}: a tap outside is done: change")

    # The hardware keyboard: letters (either case), digits and Backspace; a key that cannot come
    # is refused; Enter is done.
    browser.script(SET_VALUE, "#plate", "粤")
    browser.script(EVENTS)
    tap_boxes(browser)
    browser.press("b", "1", "I", "2", "3", "4", "Backspace", "4", "O", "5")
    got = state(browser)
    check(got["value"] == "粤B12345", f"{name}: typed b 1 I 2 3 4 Backspace 4 O 5: 粤B12345 ({got['value']!r})")
    events = browser.script(EVENTS)
    check(len(events) == 8 and all(e[0] == "input" for e in events),
          f"{name}: an input event for each of the 8 changes, no change yet ({events})")
    browser.press("Enter")
    check(browser.script(EVENTS) == [["change", "plate", "粤B12345"]], f"{name}: Enter is done: change")
    closed(browser, f"{name}: after Enter")
    tap_boxes(browser)
    browser.press("Backspace", "Backspace")
    check(state(browser)["value"] == "粤B123", f"{name}: Backspace twice: 粤B123")
    press(browser, "done")

    # A script's value: folded, the longest start that can still become a plate, no event. (HE
    # can still be an army plate: one of its letters, then a letter, then five digits.)
    browser.script(EVENTS)
    for given, kept in (("粤b 12345", "粤B12345"), ("粤B1234O5", "粤B1234"), ("hello", "HE"), ("使4", "使")):
        browser.script(SET_VALUE, "#plate", given)
        got = browser.script("return document.getElementById('plate').value")
        check(got == kept, f"{name}: value = {given!r} keeps {kept!r} ({got!r})")
    check(browser.script(EVENTS) == [], f"{name}: a script's value fires no event")


def run_phone(browser):
    """The pad as a phone's keyboard at 360 x 640, on a page just loaded."""
    name = browser.name
    closed(browser, f"{name}: as the page loads")
    check(browser.script(IN_VIEW, "after"), f"{name}: with the pad closed, the form's next field is in view")
    heights = {}
    for page in ("start", "rest"):
        where = f"{name}: the pad open on the {page} page"
        got = tap_boxes(browser) if page == "start" else (press(browser, "rest") and settled(browser))
        if not got:
            return
        heights[page] = got["pad"]["height"]
        print(f"{where}: {got['pad']['height']:.1f} px tall, keys {got['key'][0]:.1f} x {got['key'][1]:.1f} px "
              f"or more, function keys {got['function'][0]:.1f} x {got['function'][1]:.1f} px or more")
        check(state(browser)["open"] == "true", f"{where}: aria-expanded says so")
        check(got["pad"]["height"] <= TALLEST, f"{where}: at most {TALLEST} px tall ({got['pad']['height']})")
        check(abs(got["pad"]["bottom"] - got["innerHeight"]) < 1,
              f"{where}: at the bottom of the screen ({got['pad']['bottom']} of {got['innerHeight']})")
        check(got["boxes"]["top"] >= 0 and got["status"]["bottom"] <= got["pad"]["top"],
              f"{where}: the boxes and the status line above it (boxes from {got['boxes']['top']}, status to "
              f"{got['status']['bottom']}, pad from {got['pad']['top']})")
        check(got["key"][0] >= KEY[0] and got["key"][1] >= KEY[1],
              f"{where}: every key {KEY[0]} x {KEY[1]} px or more ({got['key']})")
        check(min(got["function"]) >= FUNCTION_KEY, f"{where}: every function key {FUNCTION_KEY} px or more "
              f"({got['function']})")
        # The module's own stylesheet, under the page's style-src 'self'.
        check(got["styled"] == ["grid", "solid", "fixed"], f"{where}: the module's styles are applied ({got['styled']})")
    check(abs(heights["start"] - heights["rest"]) < 0.5, f"{name}: both pages the same height ({heights})")
    for key in ("start", "粤", "B"):
        press(browser, key)
    press(browser, "done")
    closed(browser, f"{name}: after 完成")
    check(browser.script(EVENTS)[-1:] == [["change", "plate", "粤B"]], f"{name}: 完成 fires change")

    # The second element stands low on a page that ends soon after it: its boxes still come above
    # the pad, on room made at the page's end, which goes with the pad.
    before = browser.script("return document.documentElement.scrollHeight")
    got = tap_boxes(browser, "#other")
    if got:
        check(got["boxes"]["top"] >= 0 and got["status"]["bottom"] <= got["pad"]["top"],
              f"{name}: low on a short page, the boxes and the status line come above the pad "
              f"(boxes {got['boxes']}, status to {got['status']['bottom']}, pad from {got['pad']['top']})")
        press(browser, "done", "#other")
        after_height = browser.script("return document.documentElement.scrollHeight")
        check(after_height == before, f"{name}: the room goes with the pad ({before} px, then {after_height})")
    browser.script("scrollTo(0, 0)")


def run_wide(browser):
    """Turned to landscape (640 x 360) with the pad open, and on a desktop (1280 x 800), Chromium's
    window made so: the sheet keeps the keys it has at 360 px, centred, and the boxes stay in view
    above it."""
    name = browser.name
    tap_boxes(browser)
    for width, height in ((640, 360), (1280, 800)):
        where = f"{name}: at {width} x {height}"
        browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                       {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        got = settled(browser) if width == 640 else tap_boxes(browser)
        if not got:
            continue
        # Beside the page's scroll bar, if it has one.
        sheet = browser.script("""
            const r = document.getElementById('plate').shadowRoot.querySelector('[part~="keys"]').getBoundingClientRect();
            return [r.left, document.documentElement.clientWidth - r.right];""")
        print(f"{where}: the pad {got['pad']['height']:.1f} px tall, keys {got['key'][0]:.1f} x {got['key'][1]:.1f} px, "
              f"{sheet[0]:.1f} px free on its left, {sheet[1]:.1f} on its right")
        check(abs(sheet[0] - sheet[1]) < 1 and got["key"][0] < 34 and got["key"][1] == 40,
              f"{where}: the sheet centred, its keys as at 360 px ({sheet}, {got['key']})")
        check(got["boxes"]["top"] >= 0 and got["boxes"]["bottom"] <= got["pad"]["top"],
              f"{where}: the boxes above the sheet ({got['boxes']}, pad from {got['pad']['top']})")
        press(browser, "done")
        browser.script("scrollTo(0, 0)")
    browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True})


def run_form(browser):
    """What a form would send, read through FormData (the page's policy forbids sending it), and
    validity as an <input pattern>'s."""
    name = browser.name
    browser.script(SET_VALUE, "#plate", "")
    got = browser.script(FORM)
    check(dict(got["sent"]).get("other") == "京A12345", f"{name}: the value attribute is the default, folded "
          f"({got['sent']})")
    check(not got["valid"] and got["plate"] == [False, "请输入车牌号码", ["valueMissing"]],
          f"{name}: required and empty: the form is invalid, the value missing ({got['plate']})")
    tap_boxes(browser)
    for key in ("粤", "B", "1", "2"):
        press(browser, key)
    got = browser.script(FORM)
    check(["plate", "粤B12"] in got["sent"], f"{name}: a partial value is sent as it is ({got['sent']})")
    check(not got["valid"] and got["plate"] == [False, "请输入完整的车牌号码", ["patternMismatch"]],
          f"{name}: a partial value: invalid, as a pattern not matched ({got['plate']})")
    for key in ("3", "4", "5"):
        press(browser, key)
    press(browser, "done")
    got = browser.script(FORM)
    check(got["sent"] == [["plate", "粤B12345"], ["other", "京A12345"]],
          f"{name}: the form sends plate=粤B12345 and other=京A12345 ({got['sent']})")
    check(got["valid"] and got["plate"] == [True, "", []], f"{name}: required and whole: valid ({got['plate']})")
    # Not required, a plate's start alone: the form is invalid, with the message; allow-partial
    # takes it; empty, it is valid.
    browser.script(SET_VALUE, "#other", "京A1")
    got = browser.script(FORM)
    check(not got["valid"] and got["other"] == [False, "请输入完整的车牌号码", ["patternMismatch"]],
          f"{name}: 京A1 without required: the form is invalid with the message ({got['other']})")
    browser.script("document.getElementById('other').setAttribute('allow-partial', '')")
    got = browser.script(FORM)
    check(got["valid"] and got["other"] == [True, "", []] and ["other", "京A1"] in got["sent"],
          f"{name}: 京A1 with allow-partial: valid, sent ({got['other']}, {got['sent']})")
    browser.script("document.getElementById('other').removeAttribute('allow-partial')")
    browser.script(SET_VALUE, "#other", "")
    got = browser.script(FORM)
    check(got["valid"] and got["other"] == [True, "", []], f"{name}: empty, not required: valid ({got['other']})")
    # A message of the page's own, as setCustomValidity gives an <input> one.
    browser.script("document.getElementById('plate').setCustomValidity('这辆车已登记')")
    got = browser.script(FORM)
    check(not got["valid"] and got["plate"] == [False, "这辆车已登记", ["customError"]],
          f"{name}: setCustomValidity: invalid with its message ({got['plate']})")
    browser.script("document.getElementById('plate').setCustomValidity('')")
    check(browser.script(FORM)["plate"] == [True, "", []], f"{name}: setCustomValidity(''): valid again")
    labels = browser.script("return Array.from(document.getElementById('plate').labels, (l) => l.id)")
    check(labels == ["plate-label"], f"{name}: labels lists its <label> ({labels})")
    # Its <label> clicked: the element takes the focus, and its pad opens.
    browser.script("document.getElementById('after').focus()")
    browser.click_at(*browser.script(
        "const r = document.getElementById('plate-label').getBoundingClientRect(); return [r.left + 10, r.top + r.height / 2]"))
    settled(browser)
    got = state(browser)
    check(got["focus"] == "boxes" and got["open"] == "true",
          f"{name}: a click on its <label> focuses it and opens the pad ({got['focus']}, {got['open']})")
    press(browser, "done")
    # A reset brings back the default value.
    browser.script("document.getElementById('form').reset()")
    got = browser.script(FORM)
    check(dict(got["sent"]) == {"plate": "", "other": "京A12345"}, f"{name}: reset: the default values ({got['sent']})")


DEMO_READY = """
    const host = document.querySelector('tavelnor-plate-input');
    return Boolean(host && host.shadowRoot && host.shadowRoot.querySelector('button[data-key]')
                   && document.documentElement.dataset.ready)
        || (window.pageErrors && window.pageErrors.length ? 'failed' : false);"""


def demo_screenshots(browser, url, folder):
    """The demo page at 360 x 640: keyboard-ENGINE-closed.png as it loads, keyboard-ENGINE-start.png
    with the pad open on the start page, keyboard-ENGINE-letters.png on the letters after 粤B; in
    Chromium that one in the dark look too (keyboard-chromium-dark.png)."""
    name = browser.name
    browser.get(url)
    if wait_until(browser, DEMO_READY, "the demo page showed its keyboard") is not True:
        check(False, f"{name}: the demo page shows its keyboard ({browser.errors()})")
        return

    def shot(suffix):
        width = browser.script("return [innerWidth, document.documentElement.scrollWidth]")
        check(width[0] == 360 and width[1] <= 360, f"{name}: demo page {suffix}: 360 px wide, nothing wider ({width})")
        path = os.path.join(folder, f"keyboard-{name}-{suffix}.png")
        browser.screenshot(path)
        print(path)

    selector = "#plate"
    check(browser.script(IN_VIEW, "owner"), f"{name}: demo page: the form's next field in view with the pad closed")
    shot("closed")
    got = tap_boxes(browser, selector)
    if got:
        check(got["status"]["bottom"] <= got["pad"]["top"], f"{name}: demo page: the boxes above the pad")
    shot("start")
    for key in ("粤", "B"):
        press(browser, key, selector)
    got = state(browser, selector)
    check(got["value"] == "粤B" and got["page"] == "rest",
          f"{name}: demo page: 粤B typed, the letters shown ({got['value']!r}, {got['page']})")
    shot("letters")
    if name == "chromium":
        # The dark look, as a phone set to it shows the page.
        browser.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                       {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        shot("dark")
    errors = browser.errors()
    check(not errors, f"{name}: demo page: no error ({errors})")


def site(folder):
    """The form page beside the package's files, as a page that installs the package serves it."""
    shutil.copytree(os.path.join(os.environ["TAVELNOR_JS_DIR"], "package"), folder)
    for page in os.listdir(os.path.join(HERE, "page")):
        shutil.copy(os.path.join(HERE, "page", page), folder)
    shutil.copy(os.path.join(ROOT, "web", "errors.js"), folder)


def load(browser, url):
    """The form page, as it loads; whether it did."""
    browser.get(url)
    ready = wait_until(browser, "return document.documentElement.dataset.ready"
                       " || (window.pageErrors && window.pageErrors.length ? 'failed' : '')", "the form got ready")
    # errors() empties the record: read only when the page failed, else at the end.
    return check(ready == "true", f"{browser.name}: the form page loaded the element"
                 + ("" if ready == "true" else f" ({browser.errors()})"))


def main():
    name = sys.argv[1]
    shots = os.environ.get("TAVELNOR_KEYBOARD_SHOTS")
    with tempfile.TemporaryDirectory(prefix="tavelnor-keyboard-") as scratch:
        folder = os.path.join(scratch, "site")
        site(folder)
        server = Server(folder)
        with engine(name) as browser:
            if name == "chromium":
                browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                               {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True})
            if load(browser, server.url + "form.html"):
                run_phone(browser)
                run_sequences(browser)
                run_pastes(browser)
                if name == "chromium":
                    run_paste_key(browser)
                    run_wide(browser)
                run_keys(browser)
                run_form(browser)
                errors = browser.errors()
                check(not errors, f"{name}: no error on the form page ({errors})")
            if shots:
                os.makedirs(shots, exist_ok=True)
                demo = Server(os.environ["TAVELNOR_WEB_DIR"])
                demo_screenshots(browser, demo.url + "keyboard.html", shots)
                demo.stop()
        server.stop()
    finish()


if __name__ == "__main__":
    main()
