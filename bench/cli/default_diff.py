#!/usr/bin/env python3
"""Compares two builds of tavelnor-lookup's default form on the same inputs, to show that a
change touched only the answers it meant to touch:

    default_diff.py OLD NEW CLI_BENCH_PLATES [COUNT]

The inputs: the benchmark's two lists (COUNT usual plates, COUNT plates of every kind) and
20 MB of random bytes from a fixed seed, each as a list on standard input; and the first
3,000 lines of the list of every kind as arguments.

A line is set apart when OLD's --json reads it as a valid plate of a kind that names no
office: embassy, civil aviation, military, armed police, emergency, or a consulate's plate
whose second character is a digit (written out here, not taken from the code under test).
Every other line must get byte for byte the same standard output, standard error and exit
status from both; each line set apart must get from NEW exactly the row QUERY<TAB>KIND, with
KIND the kind line OLD's --kind gives it, and exit status 0. Prints what it compared and
ends with status 1 at the first difference."""
import json
import random
import subprocess
import sys

NO_OFFICE = {"embassy", "civil-aviation", "military", "armed-police", "emergency"}
SEPARATORS = " \t-.\u3000\u00b7\u2022"


def run(program, args, data):
    p = subprocess.run([program, *args], input=data, capture_output=True)
    return p.stdout, p.stderr, p.returncode


def is_blank(line):
    try:
        return all(c in " \t\u3000" for c in line.decode("utf-8"))
    except UnicodeDecodeError:
        return False


def names_no_office(obj):
    if not obj.get("valid"):
        return False
    if obj["kind"] in NO_OFFICE:
        return True
    if obj["kind"] == "consulate":
        folded = [c for c in obj["query"] if c not in SEPARATORS]
        return len(folded) > 1 and folded[1] in "0123456789０１２３４５６７８９"
    return False


def split(old, data):
    """The input's lines (without newline), and which of them are set apart."""
    lines = data.split(b"\n")
    if data.endswith(b"\n"):
        lines.pop()
    out, _, _ = run(old, ["--json"], data)
    objects = iter(out.decode("utf-8").splitlines())
    apart = []
    for number, raw in enumerate(lines):
        line = raw[:-1] if raw.endswith(b"\r") else raw
        if number == 0 and line.startswith(b"\xef\xbb\xbf"):
            line = line[3:]
        if is_blank(line):
            apart.append(False)
            continue
        obj = json.loads(next(objects))
        if len(line) <= 4096:
            try:
                assert obj["query"] == line.decode("utf-8"), (number, obj["query"], line)
            except UnicodeDecodeError:
                pass
        apart.append(names_no_office(obj))
    assert next(objects, None) is None
    return lines, apart


def fail(what, old, new):
    print(f"DIFFERENT: {what}\n  old: {old!r:.600}\n  new: {new!r:.600}")
    sys.exit(1)


def compare_list(name, old, new, data):
    lines, apart = split(old, data)
    rest = b"".join(l + b"\n" for l, a in zip(lines, apart) if not a)
    kept = [l for l, a in zip(lines, apart) if a]
    a, b = run(old, [], rest), run(new, [], rest)
    if a != b:
        fail(f"{name}: the lines not set apart", a, b)
    if kept:
        listed = b"".join(l + b"\n" for l in kept)
        kinds, _, _ = run(old, ["--kind"], listed)
        want = b"".join(row.split(b"\t")[0] + b"\t" + row.split(b"\t")[1] + b"\n" for row in kinds.splitlines())
        got = run(new, [], listed)
        if got != (want, b"", 0):
            fail(f"{name}: the lines set apart", (want, b"", 0), got)
    print(f"{name}: {len(lines)} lines, {len(kept)} set apart; the rest answered alike "
          f"({len(a[0])} bytes out, {len(a[1])} bytes of messages, exit status {a[2]})")


def compare_arguments(name, old, new, data):
    lines, apart = split(old, data)
    rest = [l for l, a in zip(lines, apart) if not a and b"\0" not in l]
    kept = [l for l, a in zip(lines, apart) if a]
    for i in range(0, len(rest), 500):
        a, b = run(old, rest[i:i + 500], b""), run(new, rest[i:i + 500], b"")
        if a != b:
            fail(f"{name}: arguments {i + 1}-{i + 500} not set apart", a, b)
    if kept:
        kinds, _, _ = run(old, ["--kind", *kept], b"")
        got = run(new, kept, b"")
        if got != (kinds, b"", 0):
            fail(f"{name}: the arguments set apart", (kinds, b"", 0), got)
    print(f"{name}: {len(lines)} arguments, {len(kept)} set apart; the rest answered alike")


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    old, new, generator = sys.argv[1:4]
    count = sys.argv[4] if len(sys.argv) == 5 else "2000000"
    usual = subprocess.run([generator, count], capture_output=True, check=True).stdout
    kinds = subprocess.run([generator, count, "--kinds"], capture_output=True, check=True).stdout
    noise = random.Random(35).randbytes(20 * 1024 * 1024)
    compare_list("usual plates", old, new, usual)
    compare_list("plates of every kind", old, new, kinds)
    compare_list("20 MB of random bytes", old, new, noise)
    compare_arguments("plates of every kind", old, new, b"\n".join(kinds.split(b"\n")[:3000]) + b"\n")
    print("only the lines set apart are answered differently")


if __name__ == "__main__":
    main()
