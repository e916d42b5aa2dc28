#!/usr/bin/python3
"""The package's declarations as a TypeScript user meets them: installed from the tarball alone,
an ES module (esm.mts) and a CommonJS module (cjs.cts) that call every function and use its
result (types/uses.ts) compile with tsc --strict --noEmit under Node's module resolution
(node16), which reads the `import` and the `require` declarations each. The package's own
declaration files are checked with them (no skipLibCheck)."""
import os

from consumer import HERE, check, finish, installed, node, said, tool


def main():
    with open(os.path.join(HERE, "types", "uses.ts"), encoding="utf-8") as f:
        uses = f.read()
    with installed() as folder:
        for head in ("esm.mts", "cjs.cts"):
            with open(os.path.join(HERE, "types", head), encoding="utf-8") as f:
                source = f.read() + "\n" + uses
            with open(os.path.join(folder, head), "w", encoding="utf-8") as f:
                f.write(source)
            run = node(folder, tool("typescript", "bin", "tsc"), "--strict", "--noEmit", "--module", "node16",
                       "--target", "es2022", "--pretty", "false", head)
            check(run.returncode == 0, f"tsc --strict --noEmit {head}" + said(run))
    finish()


if __name__ == "__main__":
    main()
