#!/usr/bin/python3
"""tavelnor-lookup --find run as users run it: over several files of mixed text, a missing one
and bad bytes inside a line; rows, JSON objects read by Python's JSON parser, messages, exit
statuses, and rows that leave while the input is still open."""
import json
import os
import select
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]
YUE_B = "粤B广东省（粤）深圳市"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def run(args, stdin=b""):
    done = subprocess.run([PROGRAM, *args], input=stdin, capture_output=True, timeout=60)
    return done.stdout.decode("utf-8"), done.stderr.decode("utf-8"), done.returncode


def main():
    work = tempfile.mkdtemp(prefix="find_test_")
    chat = os.path.join(work, "chat.txt")
    log = os.path.join(work, "gate.log")
    bad = os.path.join(work, "bad.txt")
    clean = os.path.join(work, "clean.txt")
    missing = os.path.join(work, "missing.txt")
    with open(chat, "wb") as f:
        # A byte order mark, a chat line, an emoji before a plate (one column), CRLF.
        f.write("\ufeff刚才那辆粤BD12345的车又来了\r\n😀粤b·12345走了\r\n没有车牌\r\n".encode())
    with open(log, "wb") as f:
        f.write("2024-05-01 08:00:01\tIN\t京A12345\tSN12345\n".encode())
        f.write("2024-05-01 08:00:02\tOUT\tWJ粤1006X\tGB 50016-2014\n".encode())
        f.write("2024-05-01 08:00:03\tIN\t189001使\t民航B-6513".encode())  # no newline at the end
    with open(bad, "wb") as f:
        # A GB18030 word (\xb3\xb5, 车) and a cut character inside a line: boundaries, the rest
        # still read.
        f.write("前".encode() + b"\xb3\xb5" + "粤C12345后".encode() + b"\xe4\xb8\n" + "粤D12345".encode())
    with open(clean, "wb") as f:
        f.write("今天没有车。\n".encode())

    # One file: no file column; columns count characters.
    out, err, status = run(["--find", chat])
    check(out == f"1\t5\t粤BD12345\t小型新能源汽车号牌（纯电动）\t{YUE_B}\n"
                f"2\t2\t粤b·12345\t普通汽车号牌\t{YUE_B}\n", f"one file: {out!r}")
    check((err, status) == ("", 0), f"one file: {err!r} {status}")

    # Several files, a missing one among them: each row begins with its file, lines restart,
    # the other files are still read, and the exit status is 2.
    out, err, status = run(["--find", chat, missing, log, bad])
    expected = (f"{chat}\t1\t5\t粤BD12345\t小型新能源汽车号牌（纯电动）\t{YUE_B}\n"
                f"{chat}\t2\t2\t粤b·12345\t普通汽车号牌\t{YUE_B}\n"
                f"{log}\t1\t24\t京A12345\t普通汽车号牌\t京A北京市（京）北京市\n"
                f"{log}\t2\t25\tWJ粤1006X\t武警号牌 广东省\t\n"
                f"{log}\t3\t24\t189001使\t使馆汽车号牌\t\n"
                f"{bad}\t1\t4\t粤C12345\t普通汽车号牌\t粤C广东省（粤）珠海市\n"
                f"{bad}\t2\t1\t粤D12345\t普通汽车号牌\t粤D广东省（粤）汕头市\n")
    check(out == expected, f"several files: {out!r}")
    check(err.splitlines() == [f"tavelnor-lookup: {missing}: cannot open: No such file or directory",
                               f"tavelnor-lookup: {bad}: line 1: not valid UTF-8"],
          f"several files' messages: {err!r}")
    check(status == 2, f"several files: status {status}")

    # Standard input, by no file and by '-'.
    text = "车牌粤B12345的车\n".encode()
    for args in (["--find"], ["--find", "-"]):
        out, err, status = run(args, text)
        check((out, err, status) == (f"1\t3\t粤B12345\t普通汽车号牌\t{YUE_B}\n", "", 0), f"{args}: {out!r} {err!r}")
    out, err, status = run(["--find", "-", clean], text)
    check(out == f"(standard input)\t1\t3\t粤B12345\t普通汽车号牌\t{YUE_B}\n", f"'-' among files: {out!r}")

    # No plate: 1. A directory cannot be read: 2.
    check(run(["--find", clean]) == ("", "", 1), "no plate: status 1")
    check(run(["--find"], "SN12345 WJ12345 GB 50016-2014 民航B-6513 13812345678\n".encode()) == ("", "", 1),
          "codes are no plates")
    out, err, status = run(["--find", work])
    check(status == 2 and err.startswith(f"tavelnor-lookup: {work}: cannot read"), f"a directory: {err!r}")

    # Usage: --find with --place; a query after --find is a file name.
    out, err, status = run(["--find", "--place", clean])
    check(status == 2 and "--place" in err and out == "", f"--find --place: {err!r}")
    out, err, status = run(["--find", "粤B12345"])
    check(status == 2 and "粤B12345: cannot open" in err, f"a query after --find: {err!r}")

    # At most ten messages a file, then their count.
    many = b"".join(b"line \xff " + "粤E12345\n".encode() for _ in range(13))
    out, err, status = run(["--find"], many)
    lines = err.splitlines()
    check(len(lines) == 11 and lines[9].endswith("line 10: not valid UTF-8")
          and lines[10].startswith("tavelnor-lookup: (standard input): 3 more lines not valid UTF-8"),
          f"ten messages, then the count: {lines}")
    check(out.count("粤E12345") == 13 and status == 2, f"bad lines still searched: {status}")

    # JSON: file, line and column before the reader's keys, the folded plate after the query.
    out, err, status = run(["--find", "--json", chat, log])
    objects = [json.loads(line) for line in out.splitlines()]
    check([list(o)[:6] for o in objects] == [["file", "line", "column", "query", "plate", "kind"]] * 5,
          f"--json keys: {[list(o) for o in objects]}")
    check(objects[1] == {"file": chat, "line": 2, "column": 2, "query": "粤b·12345", "plate": "粤B12345",
                         "kind": "ordinary", "valid": True, "problem": None, "province": "粤",
                         "provinceName": "广东省", "lines": [YUE_B], "size": None, "electric": None},
          f"--json object: {objects[1]}")
    check(objects[3]["query"] == "WJ粤1006X" and objects[3]["kind"] == "armed-police"
          and objects[3]["lines"] == [], f"--json armed police: {objects[3]}")
    out, err, status = run(["--find", "--json"], text)
    check(list(json.loads(out)) [:3] == ["line", "column", "query"], f"--json from standard input: {out!r}")

    # A file's name holding what a JSON string must escape (a newline, a quote, a backslash, a
    # control) and the line breaks of readers that split on Unicode's (U+0085, U+2028, U+2029):
    # still one object a line, the name given back exactly, and written as the query key
    # writes the same text.
    odd = os.path.join(work, 'odd\nname\x85NEL\u2028LS\u2029PS"quote\\back\x01ctl.txt')
    with open(odd, "wb") as f:
        f.write("车牌粤B12345\n".encode())
    out, err, status = run(["--find", "--json", odd, chat])
    lines = out.splitlines()
    check(lines == out.split("\n")[:-1] and len(lines) == 3, f"odd file name: one object a line: {out!r}")
    try:
        files = [json.loads(line)["file"] for line in lines]
    except ValueError as error:
        files = f"not JSON: {error}"
    check(files == [odd, chat, chat], f"odd file name given back: {files!r}")
    query, _, _ = run(["--json", "--", odd])
    as_query = query[len('{"query":'):query.index(',"kind":')]
    check(out.startswith('{"file":' + as_query + ',"line":'),
          f"odd file name written as a query is: {out.splitlines()[0]!r} against {as_query!r}")
    check((err, status) == ("", 0), f"odd file name: {err!r} {status}")

    # Streaming: a plate's row leaves when its line has been read, the input still open.
    process = subprocess.Popen([PROGRAM, "--find"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    process.stdin.write("门口粤B12345\n".encode())
    process.stdin.flush()
    ready, _, _ = select.select([process.stdout], [], [], 10)
    row = os.read(process.stdout.fileno(), 4096).decode() if ready else ""
    check(row == f"1\t3\t粤B12345\t普通汽车号牌\t{YUE_B}\n", f"row while the input is open: {row!r}")
    process.stdin.close()
    process.wait(timeout=10)

    if failures:
        sys.exit(f"{len(failures)} check(s) failed")
    print("find: all checks passed")


main()
