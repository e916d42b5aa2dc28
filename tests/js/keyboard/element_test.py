#!/usr/bin/python3
"""<tavelnor-plate-input> in one engine, driven as a user drives it: real clicks on the buttons
of its open shadow root, real key presses, a real paste through the clipboard.

- the key sequences of sequences.py, with the keys enabled and disabled after each step, the
  boxes, the box being typed into and the eighth box's mark;
- a paste of a whole plate, and pastes with a character that cannot come (the part before it
  kept, the character and the reason said in the live region);
- delete, a disabled key pressed (nothing changes, the focus stays), the hardware keyboard's
  letters, digits and Backspace;
- as a form control: the value a form would send (FormData), required, the value attribute as
  the default, input events for the user's changes only, change for each different whole plate;
- a screenshot of the demo page at 360 x 640, when a folder is given for it.

The form is served from the packed package's own files (TAVELNOR_JS_DIR/package) with page/;
the demo page from the web build (TAVELNOR_WEB_DIR).

    element_test.py ENGINE    (chromium, webkit or firefox: tests/web/engines.py)"""
import os
import shutil
import sys
import tempfile

from sequences import SEQUENCES

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from engines import engine, wait_until  # noqa: E402 - the web tests' folder first
from webpage import Server, check, finish  # noqa: E402

LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]
DIGITS = [str(d) for d in range(10)]
CONTROLS = ("start", "rest", "delete", "paste")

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
        optional: boxes.length === 8 && parts(boxes[7]).includes('optional'),
        energy: boxes.length === 8 && parts(boxes[7]).includes('energy'),
        page: page ? page.dataset.page : null,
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

EVENTS = "return window.plateEvents.splice(0);"
SET_VALUE = "document.querySelector(arguments[0]).value = arguments[1];"
FORM = """
    const form = document.getElementById('form');
    return {sent: Array.from(new FormData(form).entries()), valid: form.checkValidity(),
            plate: [document.getElementById('plate').checkValidity(), document.getElementById('plate').validationMessage],
            other: [document.getElementById('other').checkValidity(), document.getElementById('other').validationMessage]};"""
CHINESE = lambda text: any("\u4e00" <= c <= "\u9fff" for c in text)  # noqa: E731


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


def focus_boxes(browser, selector="#plate"):
    browser.click_at(*browser.script(BOXES_AT, selector))


def after(value, key):
    """The value a press gives, as the row writes it: a key's text, one character fewer for
    delete, none for the page's keys."""
    if key == "delete":
        return value[:-1]
    return value if key in CONTROLS else value + key


def run_sequences(browser):
    name = browser.name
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
                check(got["energy"], f"{where}: the eighth box is the new-energy one")
                check(got["optional"] == step[3],
                      f"{where}: the eighth box is {'' if step[3] else 'not '}marked optional")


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
    focus_boxes(browser)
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


def run_keys(browser):
    """Delete, a disabled key, the hardware keyboard, and the events each change fires."""
    name = browser.name
    browser.script(SET_VALUE, "#plate", "")
    browser.script(EVENTS)
    for key in ("粤", "B", "1", "2", "3", "4", "5"):
        press(browser, key)
    events = browser.script(EVENTS)
    wanted = [["input", "plate", v] for v in ("粤", "粤B", "粤B1", "粤B12", "粤B123", "粤B1234")] + [
        ["input", "plate", "粤B12345"], ["change", "plate", "粤B12345"]]
    check(events == wanted, f"{name}: each press an input event, the whole plate a change event ({events})")

    # A disabled key, clicked and pressed from the keyboard: nothing changes, the focus stays.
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

    press(browser, "D")
    check(browser.script(EVENTS) == [["input", "plate", "粤B12345D"], ["change", "plate", "粤B12345D"]],
          f"{name}: another whole plate, another change event")
    press(browser, "delete")
    got = state(browser)
    check(got["value"] == "粤B12345" and got["boxes"][7] == "", f"{name}: delete takes the last character away "
          f"({got['value']!r}, {got['boxes']})")
    check(browser.script(EVENTS)[:1] == [["input", "plate", "粤B12345"]], f"{name}: delete fires an input event")

    # The hardware keyboard: letters (either case), digits and Backspace; a key that cannot come
    # is refused.
    browser.script(SET_VALUE, "#plate", "粤")
    browser.script(EVENTS)
    focus_boxes(browser)
    browser.press("b", "1", "I", "2", "3", "4", "Backspace", "4", "O", "5")
    got = state(browser)
    check(got["value"] == "粤B12345", f"{name}: typed b 1 I 2 3 4 Backspace 4 O 5: 粤B12345 ({got['value']!r})")
    events = browser.script(EVENTS)
    check(events[-1:] == [["change", "plate", "粤B12345"]] and len(events) == 9,
          f"{name}: an input event for each of the 8 changes, then change ({events})")
    browser.press("Backspace", "Backspace")
    check(state(browser)["value"] == "粤B123", f"{name}: Backspace twice: 粤B123")

    # A script's value: folded, the longest start that can still become a plate, no event. (HE
    # can still be an army plate: one of its letters, then a letter, then five digits.)
    browser.script(EVENTS)
    for given, kept in (("粤b 12345", "粤B12345"), ("粤B1234O5", "粤B1234"), ("hello", "HE"), ("使4", "使")):
        browser.script(SET_VALUE, "#plate", given)
        got = browser.script("return document.getElementById('plate').value")
        check(got == kept, f"{name}: value = {given!r} keeps {kept!r} ({got!r})")
    check(browser.script(EVENTS) == [], f"{name}: a script's value fires no event")


def run_form(browser):
    """What a form would send, read through FormData (the page's policy forbids sending it), and
    required."""
    name = browser.name
    browser.script(SET_VALUE, "#plate", "")
    got = browser.script(FORM)
    check(dict(got["sent"]).get("other") == "京A12345", f"{name}: the value attribute is the default, folded "
          f"({got['sent']})")
    check(not got["valid"] and not got["plate"][0] and CHINESE(got["plate"][1]),
          f"{name}: required and empty: the form is invalid, the message in Chinese ({got['plate']})")
    for key in ("粤", "B", "1", "2"):
        press(browser, key)
    got = browser.script(FORM)
    check(["plate", "粤B12"] in got["sent"], f"{name}: a partial value is sent as it is ({got['sent']})")
    check(not got["valid"] and not got["plate"][0] and CHINESE(got["plate"][1]),
          f"{name}: required and partial: invalid, the message in Chinese ({got['plate']})")
    for key in ("3", "4", "5"):
        press(browser, key)
    got = browser.script(FORM)
    check(got["sent"] == [["plate", "粤B12345"], ["other", "京A12345"]],
          f"{name}: the form sends plate=粤B12345 and other=京A12345 ({got['sent']})")
    check(got["valid"] and got["plate"] == [True, ""], f"{name}: required and whole: valid ({got['plate']})")
    # Not required: a partial value is valid.
    browser.script(SET_VALUE, "#other", "京A1")
    got = browser.script(FORM)
    check(got["other"] == [True, ""] and ["other", "京A1"] in got["sent"],
          f"{name}: not required and partial: valid, sent ({got['other']}, {got['sent']})")
    # A reset brings back the default value.
    browser.script("document.getElementById('form').reset()")
    got = browser.script(FORM)
    check(dict(got["sent"]) == {"plate": "", "other": "京A12345"}, f"{name}: reset: the default values ({got['sent']})")


DEMO_READY = """
    const host = document.querySelector('tavelnor-plate-input');
    return Boolean(host && host.shadowRoot && host.shadowRoot.querySelector('button[data-key]'))
        || (window.pageErrors && window.pageErrors.length ? 'failed' : false);"""


def demo_screenshot(browser, url, folder):
    """The demo page at 360 x 640: empty (keyboard-ENGINE-start.png), then after 粤B12345 typed on
    its keys (keyboard-ENGINE.png: the reading, the energy letters the only keys left, the eighth
    box optional); in Chromium that one in the dark look too."""
    name = browser.name
    browser.get(url)
    if wait_until(browser, DEMO_READY, "the demo page showed its keyboard") is not True:
        check(False, f"{name}: the demo page shows its keyboard ({browser.errors()})")
        return

    def shot(suffix):
        width = browser.script("return [innerWidth, document.documentElement.scrollWidth]")
        check(width[0] == 360 and width[1] <= 360, f"{name}: demo page{suffix}: 360 px wide, nothing wider ({width})")
        browser.script("window.scrollTo(0, 0)")
        path = os.path.join(folder, f"keyboard-{name}{suffix}.png")
        browser.screenshot(path)
        print(path)

    selector = "tavelnor-plate-input"
    shot("-start")
    for key in ("粤", "B", "1", "2", "3", "4", "5"):
        press(browser, key, selector)
    got = state(browser, selector)
    check(got["value"] == "粤B12345" and "深圳市" in got["reading"],
          f"{name}: demo page: 粤B12345 typed, its reading shown ({got['value']!r}, {got['reading']!r})")
    shot("")
    if name == "chromium":
        # The dark look, as a phone set to it shows the page.
        browser.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                       {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        shot("-dark")
    errors = browser.errors()
    check(not errors, f"{name}: demo page: no error ({errors})")


def site(folder):
    """The form page beside the package's files, as a page that installs the package serves it."""
    shutil.copytree(os.path.join(os.environ["TAVELNOR_JS_DIR"], "package"), folder)
    for page in os.listdir(os.path.join(HERE, "page")):
        shutil.copy(os.path.join(HERE, "page", page), folder)
    shutil.copy(os.path.join(ROOT, "web", "errors.js"), folder)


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
            browser.get(server.url + "form.html")
            ready = wait_until(browser, "return document.documentElement.dataset.ready"
                               " || (window.pageErrors && window.pageErrors.length ? 'failed' : '')", "the form got ready")
            # errors() empties the record: read only when the page failed, else at the end.
            if check(ready == "true", f"{name}: the form page loaded the element"
                     + ("" if ready == "true" else f" ({browser.errors()})")):
                run_sequences(browser)
                run_pastes(browser)
                if name == "chromium":
                    run_paste_key(browser)
                run_keys(browser)
                run_form(browser)
                errors = browser.errors()
                check(not errors, f"{name}: no error on the form page ({errors})")
            if shots:
                os.makedirs(shots, exist_ok=True)
                demo = Server(os.environ["TAVELNOR_WEB_DIR"])
                demo_screenshot(browser, demo.url + "keyboard.html", shots)
                demo.stop()
        server.stop()
    finish()


if __name__ == "__main__":
    main()
