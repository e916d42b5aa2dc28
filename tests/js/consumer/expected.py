"""The answers a user's program must get from the package for ask.cjs's questions, written out:
what tavelnor-lookup prints for the same texts (--json, --kind, --find --json, the default
form, --place), and what the plate rules decide as a plate is typed. An answer is either the
whole value or a list of (what, test) pairs for the parts that matter."""

YUE_B = ["粤B广东省（粤）深圳市"]
ABBREVIATIONS = "京沪津冀晋蒙辽吉黑苏浙皖闽赣鲁豫鄂湘粤桂琼渝川贵云藏陕甘青宁新"
YUE = {"province": "粤", "provinceName": "广东省"}
NOTHING_MORE = {"size": None, "electric": None}


def reading(query, kind, lines, problem=None, **rest):
    return {"query": query, "kind": kind, "valid": problem is None, "problem": problem, **YUE, "lines": lines,
            **NOTHING_MORE, **rest}


def has(field, characters):
    return (f"{field} holds {characters}", lambda a: all(c in a[field] for c in characters))


def lacks(field, characters):
    return (f"{field} lacks {characters}", lambda a: not any(c in a[field] for c in characters))


ANSWERS = {
    "readPlate 粤B12345": reading("粤B12345", "ordinary", YUE_B),
    "readPlate 粤BD12345": reading("粤BD12345", "new-energy", YUE_B, size="small", electric=True),
    "readPlate 粤B1234O": reading("粤B1234O", None, YUE_B, problem="letter-o-or-i"),
    "readPlate WJ粤1006X": reading("WJ粤1006X", "armed-police", []),
    "describePlate 京A1234学": "教练汽车号牌",
    "describePlate 粤B1234O": "不是有效号牌：序号不用字母O和I（可能是0和1）",
    # 今天在停车场看到 is 8 UTF-16 units; 粤B·D12345 9, then 和.
    "findPlates": [
        {"index": 8, "length": 9, "query": "粤B·D12345", "plate": "粤BD12345", "kind": "new-energy", "valid": True,
         "problem": None, **YUE, "lines": YUE_B, "size": "small", "electric": True},
        {"index": 18, "length": 7, "query": "京A12345", "plate": "京A12345", "kind": "ordinary", "valid": True,
         "problem": None, "province": "京", "provinceName": "北京市", "lines": ["京A北京市（京）北京市"],
         **NOTHING_MORE},
    ],
    "lookupPlate 粤B12345": YUE_B,
    "lookupPlate 京Z": [],
    "lookupPlate xyz": None,
    "lookupPlace 青岛": ["鲁B山东省（鲁）青岛市", "鲁U山东省（鲁）青岛市增补"],
    "lookupPlace 火星": [],
    "typing ": [
        ("partial", lambda a: a["state"] == "partial"),
        ("next starts with the abbreviations", lambda a: a["next"].startswith(ABBREVIATIONS)),
        has("next", "W使民"),
        lacks("next", "港学"),
    ],
    "typing 粤Z1234": [("partial", lambda a: a["state"] == "partial"), has("next", "港澳学挂警")],
    "typing 京A1234": [("partial", lambda a: a["state"] == "partial"), has("next", "学挂警"),
                      lacks("next", "港澳")],
    # A whole ordinary plate may still grow into a large new-energy one.
    "typing 粤B12345": {"state": "whole", "next": "ABCDEFGHJK", "lengths": [7, 8], "kind": "ordinary",
                       "kinds": ["ordinary", "new-energy"], "from": None, "problem": None, "folded": "粤B12345",
                       "refused": None, "reason": None, "keys": list("ABCDEFGHJK"),
                       "later": list("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")},
    # The start kept, the character refused and why, in the reader's words.
    "typing 京AI": {"state": "impossible", "next": "", "lengths": [], "kind": None, "kinds": [], "from": 2,
                   "problem": "letter-o-or-i", "folded": "京A", "refused": "I", "reason": "序号不用字母O和I（可能是0和1）",
                   "keys": [], "later": []},
    "formatPlate 粤b 12345": "粤B·12345",
    "formatPlate xyz": None,
    "plateCharacters": [("starts with the abbreviations", lambda a: a.startswith(ABBREVIATIONS)),
                        ("holds the letters, digits and the other characters",
                         lambda a: all(c in a for c in "ABZ09学挂警港澳领使应急民航"))],
    "readPlate 42": [("a TypeError that says a string was wanted",
                      lambda a: a["thrown"] == "TypeError" and "string" in a["message"])],
}


def wrong(answers, where):
    """A line for each answer that is not as it must be, and for each that is missing."""
    out = []
    for name, want in ANSWERS.items():
        if name not in answers:
            out.append(f"{where}: {name}: no answer")
            continue
        got = answers[name]
        if isinstance(want, list) and want and isinstance(want[0], tuple):
            for what, test in want:
                try:
                    ok = test(got)
                except (KeyError, TypeError, AttributeError):
                    ok = False
                if not ok:
                    out.append(f"{where}: {name}: not {what}: {got!r}")
        elif got != want:
            out.append(f"{where}: {name}: {got!r} != {want!r}")
    return out
