#!/usr/bin/python3
"""The app under Vite's dev server, as a user works on it, in Chromium: the project build_test.py
made, with its vite.config.mjs, served by `vite` on the loopback interface; the page must show
what the built app shows (app_test.py), with lookups.wasm and the keyboard's files served from
the installed package.

    dev_test.py"""
import os
import re
import signal
import subprocess
import threading

from app_test import check_app
from bundlers import PROJECT, check, finish, tool, user_env

from engines import engine  # noqa: E402 - bundlers put the web tests' folder first

# Vite takes its default port, or the next free one, and says which.
ADDRESS = re.compile(r"Local:\s+(http://127\.0\.0\.1:\d+/)")
START_S = 60


class DevServer:
    """Vite's dev server in its own process group, with everything it says kept; `url` is the
    address it said it serves on, None when it said none in time."""

    def __init__(self):
        self.process = subprocess.Popen(
            [os.environ["TAVELNOR_NODE"], tool("vite", "bin", "vite.js"), "--host", "127.0.0.1", "--clearScreen",
             "false"],
            cwd=PROJECT, env={**user_env(), "NO_COLOR": "1"}, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            text=True, start_new_session=True)
        self.said = []
        self.started = threading.Event()
        self.url = None
        threading.Thread(target=self._read, daemon=True).start()
        self.started.wait(START_S)

    def _read(self):
        for line in self.process.stdout:
            self.said.append(line)
            found = ADDRESS.search(line)
            if found and not self.url:
                self.url = found.group(1)
                self.started.set()
        self.started.set()

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()


def main():
    server = DevServer()
    try:
        started = check(server.url is not None,
                        "vite's dev server started" + ("" if server.url else ":\n" + "".join(server.said)))
        if started:
            with engine("chromium") as browser:
                check_app(browser, server.url, "chromium, vite's dev server")
    finally:
        server.stop()
    # What it said as the page loaded: a module it could not serve or transform is an error there.
    said = "".join(server.said)
    check(not re.search(r"\berror\b", said, re.IGNORECASE), "vite's dev server said no error:\n" + said)
    finish()


if __name__ == "__main__":
    main()
