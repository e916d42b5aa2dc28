#!/usr/bin/python3
"""tavelnor-lookup --json read by a real JSON parser: every line one object with every key in
order, values of the right types, and each query given back exactly as it was given, whatever
characters it holds. Usage: json_test.py TAVELNOR_LOOKUP"""
import json
import subprocess
import sys

KEYS = ["query", "kind", "valid", "problem", "province", "provinceName", "lines", "size", "electric"]
# Plates of every kind, malformed ones, and texts a JSON writer can get wrong.
QUERIES = [
    "粤B12345", "粤BD12345", "粤B12345F", "粤B1234学", "粤BA123挂", "京A0006警", "京A1234试",
    "粤Z1234港", "沪A1234领", "沪12345领", "189001使", "使214001", "京X2345应急", "应急粤123X",
    "WJ粤1006X", "WJ1234T", "民航B9016", "VA12345", "粤O00001",
    "粤B123", "粤B1O345", "粤BABC12", "京A1234港", "京", "hello", "",
    'quote " and backslash \\', "tab\tand\x01\x1f\x7f", "line\u2028separator\u2029and\x85NEL", "😀粤B12345",
    "\u202e粤B12345", "粤\u3000B·12345",
]
# Each character that must be escaped at every place in texts of 1 to 40 characters: the
# writer checks a text for them many bytes at a time, and a place it skips would go unescaped.
QUERIES += [fill * p + special + "B" * (n - p - 1) for fill in ["A", "粤"]
            for special in ['"', "\\", "\x01", "\u2028", "\x85"] for n in range(1, 41) for p in range(n)]


def run(args, stdin=b""):
    done = subprocess.run([sys.argv[1], "--json", *args], input=stdin, capture_output=True, check=False)
    if done.returncode not in (0, 1, 2):
        raise SystemExit(f"exit status {done.returncode}: {done.stderr!r}")
    return done.stdout.decode("utf-8")


failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL " + what)


def objects(text):
    # JSON Lines end at "\n" alone; the program also escapes U+0085, U+2028 and U+2029, so
    # that readers splitting on every Unicode line break (Python's splitlines) agree.
    lines = text.splitlines()
    check(lines == text.split("\n")[:-1], "no object split by a Unicode line break")
    return [json.loads(line, object_pairs_hook=list) for line in lines]


def check_object(pairs, query):
    keys = [k for k, _ in pairs]
    check(keys == KEYS, f"{query!r}: keys {keys}")
    o = dict(pairs)
    check(o["query"] == query, f"{query!r}: query given back as {o['query']!r}")
    check(o["valid"] is (o["kind"] is not None) and o["valid"] is (o["problem"] is None),
          f"{query!r}: valid, kind and problem agree")
    check(isinstance(o["lines"], list) and all(isinstance(x, str) for x in o["lines"]), f"{query!r}: lines")
    check((o["province"] is None) == (o["provinceName"] is None), f"{query!r}: province and its name")
    new_energy = o["kind"] == "new-energy"
    check((o["size"] in ("small", "large")) if new_energy else o["size"] is None, f"{query!r}: size")
    check(isinstance(o["electric"], bool) if new_energy else o["electric"] is None, f"{query!r}: electric")


# As arguments, and as a list (one line each; no list line holds a line break).
arguments = objects(run(["--", *QUERIES]))
check(len(arguments) == len(QUERIES), f"one object per argument: {len(arguments)}")
for pairs, query in zip(arguments, QUERIES):
    check_object(pairs, query)
listed = [q for q in QUERIES if q.strip(" \t\u3000")]
rows = objects(run([], "".join(q + "\n" for q in listed).encode("utf-8")))
check(len(rows) == len(listed), f"one object per list line: {len(rows)}")
for pairs, query in zip(rows, listed):
    check_object(pairs, query)

# What a consumer reads: the kinds, and the region of a new-energy plate.
by_query = {dict(p)["query"]: dict(p) for p in arguments}
check(by_query["粤BD12345"]["lines"] == ["粤B广东省（粤）深圳市"] and by_query["粤BD12345"]["size"] == "small",
      "粤BD12345: small new-energy plate of 粤B")
check(by_query["粤B12345F"]["electric"] is False and by_query["粤B12345F"]["size"] == "large",
      "粤B12345F: large, not pure electric")
check(by_query["WJ粤1006X"]["provinceName"] == "广东省", "WJ粤1006X: 广东省")

# Bad bytes become U+FFFD, and the object still parses.
bad = objects(run([], b"\xff\xfe\xe7\xb2\n"))
check(len(bad) == 1 and dict(bad[0])["problem"] == "not-utf-8" and dict(bad[0])["query"] == "\ufffd" * 3,
      f"bad bytes: {bad}")

# Places: {"query", "lines"}.
places = objects(run(["--place", "青岛", 'x"y']))
check([[k for k, _ in p] for p in places] == [["query", "lines"]] * 2, f"place objects: {places}")
check(dict(places[1])["query"] == 'x"y', "place query given back")

if failures:
    sys.exit(f"{len(failures)} check(s) failed")
print(f"ok: {len(arguments) + len(rows) + len(bad) + len(places)} objects parsed")
