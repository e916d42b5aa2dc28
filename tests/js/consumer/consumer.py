"""What the tests of the package as a user meets it share: the tarball installed as a user
installs it, into an empty folder of its own with npm and no network; node run there as a user
runs it; and checks that report every failure before the test ends with exit status 1.

The paths come from the environment CTest sets (CMakeLists.txt): TAVELNOR_JS_TGZ, the packed
package; TAVELNOR_NODE and TAVELNOR_NPM; TAVELNOR_JS_TOOLS, the node_modules folder holding
TypeScript and esbuild at the versions package-lock.json pins."""
import contextlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# The web tests' checks, which record every failure and end the test with status 1: one record
# for the engines' checks and these.
sys.path.insert(0, os.path.join(HERE, "..", "..", "web"))
from webpage import check, finish  # noqa: E402,F401 - after the web tests' folder
NODE = os.environ["TAVELNOR_NODE"]
TOOLS = os.environ["TAVELNOR_JS_TOOLS"]



def user_env():
    """The environment without what would let node find modules elsewhere than in the folder."""
    return {k: v for k, v in os.environ.items() if k not in ("NODE_PATH", "NODE_OPTIONS")}


@contextlib.contextmanager
def installed():
    """An empty folder with the package installed into it by npm from the tarball alone:
    --offline, and npm's cache an empty folder of its own, so that nothing can come from the
    registry or from an earlier install. Gives the folder."""
    with tempfile.TemporaryDirectory(prefix="tavelnor-consumer-") as scratch:
        folder = os.path.join(scratch, "consumer")
        cache = os.path.join(scratch, "npm-cache")
        os.mkdir(folder)
        os.mkdir(cache)
        # A package.json of its own, so that npm does not take a folder above for the project.
        with open(os.path.join(folder, "package.json"), "w", encoding="utf-8") as f:
            json.dump({"name": "consumer", "private": True}, f)
        result = subprocess.run([os.environ["TAVELNOR_NPM"], "install", "--offline", "--no-audit", "--no-fund",
                                 "--cache", cache, os.environ["TAVELNOR_JS_TGZ"]],
                                cwd=folder, env=user_env(), capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            raise RuntimeError(f"npm install of the tarball failed:\n{result.stdout}{result.stderr}")
        yield folder


def copy_in(folder, *names):
    for name in names:
        shutil.copy(os.path.join(HERE, name), folder)


def node(folder, *arguments, timeout=120):
    """Runs node in the folder; gives the finished process (its output as text)."""
    return subprocess.run([NODE, *arguments], cwd=folder, env=user_env(), capture_output=True, text=True,
                          timeout=timeout)


def said(run):
    """What a finished process said, for a failed check's line; nothing when it succeeded."""
    return f":\n{run.stdout}{run.stderr}".rstrip() if run.returncode else ""


def tool(*path):
    """A file of the pinned test tools: tool('typescript', 'bin', 'tsc')."""
    return os.path.join(TOOLS, *path)
