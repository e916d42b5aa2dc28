"""What the bundler tests share: where the app is built (TAVELNOR_JS_APPS, in the build tree),
the user's project there with the package installed from the tarball alone, and the bundlers
at the versions package-lock.json pins (TAVELNOR_JS_BUNDLERS, their node_modules).

A build's site is APPS/BUNDLER: what a static host serves, the page as index.html at its root."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WEB_TESTS = os.path.join(HERE, "..", "..", "web")
# The web tests' checks, which record every failure and end the test with status 1.
sys.path.insert(0, WEB_TESTS)
from webpage import check, finish  # noqa: E402,F401 - after the web tests' folder

ROOT = os.path.join(HERE, "..", "..", "..")
APPS = os.environ["TAVELNOR_JS_APPS"]
PROJECT = os.path.join(APPS, "project")
BUNDLERS = ("vite", "webpack")


def site(bundler):
    return os.path.join(APPS, bundler)


def user_env():
    """The environment without what would let node find modules elsewhere than in the project."""
    return {k: v for k, v in os.environ.items() if k not in ("NODE_PATH", "NODE_OPTIONS")}


def make_project():
    """The user's project, new: the app's files, and the package installed by npm from the
    tarball alone (--offline, npm's cache an empty folder of its own, so that nothing can come
    from the registry or from an earlier install)."""
    shutil.rmtree(APPS, ignore_errors=True)
    shutil.copytree(os.path.join(HERE, "app"), PROJECT)
    with open(os.path.join(PROJECT, "package.json"), "w", encoding="utf-8") as f:
        json.dump({"name": "app", "private": True, "type": "module"}, f)
    with tempfile.TemporaryDirectory(prefix="tavelnor-bundlers-cache-") as cache:
        result = subprocess.run([os.environ["TAVELNOR_NPM"], "install", "--offline", "--no-audit", "--no-fund",
                                 "--cache", cache, os.environ["TAVELNOR_JS_TGZ"]],
                                cwd=PROJECT, env=user_env(), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise RuntimeError(f"npm install of the tarball failed:\n{result.stdout}{result.stderr}")


def page(script):
    """The app's page with its script tag."""
    with open(os.path.join(PROJECT, "page.html"), encoding="utf-8") as f:
        return f.read().replace("@SCRIPT@", script)


def run(*command, timeout=180):
    """A bundler's command line run with node in the project; gives the finished process."""
    return subprocess.run([os.environ["TAVELNOR_NODE"], *command], cwd=PROJECT, env=user_env(),
                          capture_output=True, text=True, timeout=timeout)


def tool(*path):
    """A file of the pinned bundlers: tool('vite', 'bin', 'vite.js')."""
    return os.path.join(os.environ["TAVELNOR_JS_BUNDLERS"], *path)


def said(process):
    """What a finished process said, for a failed check's line; nothing when it succeeded."""
    return f":\n{process.stdout}{process.stderr}".rstrip() if process.returncode else ""
