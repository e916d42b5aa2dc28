"""What a screen reader gets from the running program over AT-SPI.

Walks the live accessibility tree as a screen reader does and checks what it would speak:
every control the user can reach by keyboard has a name of its own (or a label that says what
it is), not just its current value; the labels beside the boxes are their labels; the About
text can be read after switching pages; the results box reads the answer after a query typed
at the keyboard; moving the focus with Tab is reported. Ends the program with its 退出 button.

Usage: screen_reader_client.py --about TEXT   (DISPLAY and the session bus come from the caller)
"""

import argparse
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "Tavelnor"
QUERY_PAGE_TAB = "Tavelnor"
ABOUT_PAGE_TAB = "关于"
PAGES_NAME = "页面"

# Each label a sighted user reads beside a box, with the role and the name of the box it labels.
LABELS = [
    ("按车牌", "combo box", None),
    ("按其他                    如: 京A或北京", "text", "地名"),
]

# What the user hears, role and name, as Tab moves the focus from 退出 round the window.
TAB_CYCLE = [
    ("push button", "软件更新"),
    # Qt's tab bar takes the focus itself and speaks for its current tab.
    ("page tab list", QUERY_PAGE_TAB),
    ("combo box", "按车牌"),
    ("push button", "按车牌查询"),
    ("text", "车牌字母"),
    ("text", LABELS[1][0] + " 地名"),
    ("push button", "按地名查询"),
    ("text", "查询结果"),
    ("push button", "退出"),
]

PLATE_QUERY_KEYS = ["ctrl+a", "b", "Return"]
PLATE_QUERY_ANSWER = "京B北京市（京）北京市"

failures = []


def check(ok, what):
    print(("ok:   " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def pump(seconds):
    """Lets AT-SPI deliver events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(condition, seconds=10.0):
    end = time.monotonic() + seconds
    while True:
        result = condition()
        if result or time.monotonic() >= end:
            return result
        pump(0.05)


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *names], check=True)


def states(o):
    return set(o.getState().getStates())


def children(o):
    for i in range(o.childCount):
        c = o.getChildAtIndex(i)
        if c is not None:
            yield c


def descendants(o):
    for c in children(o):
        yield c
        yield from descendants(c)


def text_of(o):
    try:
        t = o.queryText()
    except NotImplementedError:
        return None
    return t.getText(0, t.characterCount)


def value_of(o):
    """What the control holds, which says nothing about what the control is."""
    if o.getRoleName() == "combo box":
        for c in descendants(o):
            t = text_of(c)
            if t is not None:
                return t
        return o.name
    return text_of(o)


def targets(o, relation):
    found = []
    for r in o.getRelationSet():
        if r.getRelationType() == relation:
            found += [r.getTarget(i) for i in range(r.getNTargets())]
    return found


def labels_of(o):
    """The names of the labels that label o (a group box's title only groups, it is left out)."""
    return [t.name for t in targets(o, pyatspi.RELATION_LABELLED_BY) if t.getRoleName() == "label"]


def spoken(o):
    """What a screen reader announces o as: its labels, then its name unless that is only its value."""
    words = labels_of(o)
    if o.name and o.name != value_of(o) and o.name not in words:
        words.append(o.name)
    return " ".join(words)


def describe(o):
    return "%s %r (value %r, labelled by %r)" % (o.getRoleName(), o.name, value_of(o), labels_of(o))


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)

    def look():
        for app in children(desktop):
            if app.name == APP_NAME:
                return app
        return None

    return wait_for(look, 30)


def find(root, role, name=None, showing=None):
    for o in descendants(root):
        if o.getRoleName() != role or (name is not None and o.name != name):
            continue
        if showing is not None and (pyatspi.STATE_SHOWING in states(o)) != showing:
            continue
        return o
    return None


def press(o, action="Press"):
    a = o.queryAction()
    for i in range(a.nActions):
        if a.getName(i) == action:
            return a.doAction(i)
    raise AssertionError("%s has no action %s" % (describe(o), action))


def ancestors(o):
    p = o.parent
    while p is not None and p.getRoleName() != "application":
        yield p
        p = p.parent


def check_every_control_says_what_it_is(app):
    for o in descendants(app):
        s = states(o)
        if pyatspi.STATE_SHOWING not in s or pyatspi.STATE_FOCUSABLE not in s:
            continue
        # The chooser's own text field and list speak through the chooser.
        if any(a.getRoleName() == "combo box" for a in ancestors(o)):
            continue
        check(spoken(o) != "", "%s is announced by more than its value" % describe(o))


def check_labels(app):
    for label_text, role, name in LABELS:
        label = find(app, "label", label_text)
        if not check(label is not None, "label %r is in the tree" % label_text):
            continue
        boxes = targets(label, pyatspi.RELATION_LABEL_FOR)
        check(
            [(b.getRoleName(), b.name if name is not None else None) for b in boxes] == [(role, name)],
            "label %r labels the %s %s (it labels %s)"
            % (label_text, role, name or "", [describe(b) for b in boxes]),
        )
        for b in boxes:
            check(label_text in labels_of(b), "%s is labelled by %r" % (describe(b), label_text))
    pages = find(app, "page tab list")
    check(
        pages is not None and pages.parent.name == PAGES_NAME,
        "the page control keeps its own name %r (it is %r)" % (PAGES_NAME, pages and pages.parent.name),
    )
    tabs = [t.name for t in children(pages) if t.getRoleName() == "page tab"] if pages else []
    expected = [QUERY_PAGE_TAB, ABOUT_PAGE_TAB]
    check(tabs == expected, "the page tabs are %r (they are %r)" % (expected, tabs))


class FocusLog:
    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self.on_event, "object:state-changed:focused")

    def on_event(self, event):
        if event.detail1 == 1:
            self.events.append((event.source.getRoleName(), spoken(event.source)))

    def after_key(self, key, expected, seconds=5.0):
        """Presses key and returns the last focus reported: the expected one once it arrives, or
        whatever arrived when time is up (a control may report its focus more than once)."""
        self.events.clear()
        keys(key)
        wait_for(lambda: self.events and self.events[-1] == expected, seconds)
        return self.events[-1] if self.events else None


def check_focus_is_reported(focus):
    pump(0.3)
    heard = [focus.after_key("Tab", expected) for expected in TAB_CYCLE]
    check(heard == TAB_CYCLE, "Tab round the window reports %r (reported %r)" % (TAB_CYCLE, heard))


def check_about_page(app, about):
    press(find(app, "page tab", ABOUT_PAGE_TAB))
    label = wait_for(lambda: find(app, "label", about, showing=True))
    shown = [o.name for o in descendants(app)
             if o.getRoleName() == "label" and pyatspi.STATE_SHOWING in states(o)]
    about_read = check(label is not None, "the About page reads %r (showing labels: %r)" % (about, shown))
    press(find(app, "page tab", QUERY_PAGE_TAB))
    if about_read:
        check(
            wait_for(lambda: pyatspi.STATE_SHOWING not in states(label)),
            "the About text is hidden again on the query page",
        )


def check_query_answer(app):
    letters = find(app, "text", "车牌字母", showing=True)
    results = find(app, "text", "查询结果", showing=True)
    if not check(letters is not None and results is not None,
                 "the letter box and the results box are showing"):
        return
    press(letters, "SetFocus")
    check(
        wait_for(lambda: pyatspi.STATE_FOCUSED in states(letters)) is not None,
        "the letter box takes the focus",
    )
    keys(*PLATE_QUERY_KEYS)
    check(
        wait_for(lambda: text_of(results) == PLATE_QUERY_ANSWER),
        "after 京, b, Enter the results box reads %r (it reads %r)" % (PLATE_QUERY_ANSWER, text_of(results)),
    )


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--about", required=True)
    args = parser.parse_args()

    app = find_app()
    if not check(app is not None, "the program %r is on the accessibility bus" % APP_NAME):
        return 1
    frame = wait_for(lambda: find(app, "filler", showing=True) or find(app, "frame", showing=True))
    check(frame is not None, "its window is in the tree")
    focus = FocusLog()
    check_every_control_says_what_it_is(app)
    check_labels(app)
    check_focus_is_reported(focus)
    check_about_page(app, args.about)
    check_query_answer(app)

    press(find(app, "push button", "退出"))
    print("%d failed" % len(failures) if failures else "all passed", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
