#!/usr/bin/python3
"""The package in Node as a user meets it: installed from the tarball alone into an empty
folder, with no network, it brings nothing else with it; a user's ES module imports it and a
user's CommonJS module requires it, each by name and through its core entry given the .wasm,
and every way in gets the kinds, reasons, regions, found plates and next characters
expected.py writes out."""
import json
import os

import expected
from consumer import check, copy_in, finish, installed, node, said


def main():
    with installed() as folder:
        # npm's record of what it installed, nested and bundled packages too.
        with open(os.path.join(folder, "node_modules", ".package-lock.json"), encoding="utf-8") as f:
            modules = sorted(json.load(f)["packages"])
        check(modules == ["node_modules/tavelnor"],
              f"the tarball installs the package alone, with no dependency: {modules}")
        copy_in(folder, "ask.cjs", "import.mjs", "require.cjs")
        for way, script in (("import", "import.mjs"), ("require", "require.cjs")):
            run = node(folder, script)
            if not check(run.returncode == 0, f"{way}: node {script} ran" + said(run)):
                continue
            answers = json.loads(run.stdout)
            for entry in ("main", "core"):
                wrong = expected.wrong(answers[entry], f"{way} {entry}")
                check(not wrong, f"{way}: the {entry} entry's answers" + "".join("\n  " + w for w in wrong))
    finish()


if __name__ == "__main__":
    main()
