#!/usr/bin/python3
"""The smallest WebKitGTK browser WebKitWebDriver can drive: one window, its size given by
TAVELNOR_WEBKIT_SIZE (WIDTHxHEIGHT, 360x640 unless set), and nothing in it but the page.
Debian's MiniBrowser would do, but its tool bar holds its window at 447 px or wider, wider
than a phone. WebKitWebDriver starts it with --automation, as it starts MiniBrowser."""
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402 - the versions first

WIDTH, HEIGHT = (int(n) for n in os.environ.get("TAVELNOR_WEBKIT_SIZE", "360x640").split("x"))


def main():
    if "--automation" not in sys.argv[1:]:
        sys.exit("webkit_browser.py runs under WebKitWebDriver only (--automation)")
    # WebKitWebDriver matches the session's browser name against the capabilities' one.
    GLib.set_prgname("MiniBrowser")
    context = WebKit2.WebContext.get_default()
    context.set_automation_allowed(True)
    windows = []

    def create_view(session):
        view = WebKit2.WebView(web_context=context, is_controlled_by_automation=True)
        window = Gtk.Window()
        window.set_default_size(WIDTH, HEIGHT)
        window.add(view)
        window.connect("destroy", lambda *_: windows.remove(window) or windows or Gtk.main_quit())
        view.connect("close", lambda *_: window.destroy())
        windows.append(window)
        window.show_all()
        return view

    def automation_started(_context, session):
        info = WebKit2.ApplicationInfo()
        info.set_name("MiniBrowser")
        info.set_version(WebKit2.get_major_version(), WebKit2.get_minor_version(), WebKit2.get_micro_version())
        session.set_application_info(info)
        session.connect("create-web-view", create_view)

    context.connect("automation-started", automation_started)
    Gtk.main()


if __name__ == "__main__":
    main()
