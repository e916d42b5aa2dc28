"""The package's functions over one text, against the answers the project's documents, its
lookup tests and its command line give for the same texts (written out here as literals)."""

import pytest

import tavelnor

GUANGDONG_B = ["粤B广东省（粤）深圳市"]
BEIJING_A = ["京A北京市（京）北京市"]
SHANGHAI_A = ["沪A上海市（沪）上海市"]
# 京 alone asks where such plates are issued: Beijing's own lines, not others that mention it.
BEIJING = [f"京{letter}北京市（京）北京市" for letter in "ABCDEFGHJKLMY"]


def reading(query, kind, problem, province, name, lines, size=None, electric=None):
    """The command line's --json object."""
    return {
        "query": query,
        "kind": kind,
        "valid": problem is None,
        "problem": problem,
        "province": province,
        "provinceName": name,
        "lines": lines,
        "size": size,
        "electric": electric,
    }


# tavelnor-lookup --json TEXT for each (README, js/README.md, tests/lookup/PlateCases.h).
READINGS = {
    "ordinary": reading("粤B12345", "ordinary", None, "粤", "广东省", GUANGDONG_B),
    "two letters": reading("京AB1C23", "ordinary", None, "京", "北京市", BEIJING_A),
    "separators anywhere": reading("粤·B 1-2.3•4\u30005\t", "ordinary", None, "粤", "广东省", GUANGDONG_B),
    "full width": reading("粤Ｂ１２３４ｘ", "ordinary", None, "粤", "广东省", GUANGDONG_B),
    "office O, no table line": reading("粤O00001", "ordinary", None, "粤", "广东省", []),
    "too short, the default form's lines": reading("粤B123", None, "too-short", "粤", "广东省", GUANGDONG_B),
    "letter O": reading("粤B1O345", None, "letter-o-or-i", "粤", "广东省", GUANGDONG_B),
    "small new energy": reading("粤BD12345", "new-energy", None, "粤", "广东省", GUANGDONG_B, "small", True),
    "small, not pure electric": reading(
        "沪AF·12345", "new-energy", None, "沪", "上海市", SHANGHAI_A, "small", False
    ),
    "large": reading("京A12345f", "new-energy", None, "京", "北京市", BEIJING_A, "large", False),
    "coach": reading("粤B1234学", "coach", None, "粤", "广东省", GUANGDONG_B),
    "trailer": reading("粤BA123挂", "trailer", None, "粤", "广东省", GUANGDONG_B),
    "police": reading("京A0006警", "police", None, "京", "北京市", BEIJING_A),
    "temporary": reading("京A1234试", "temporary", None, "京", "北京市", BEIJING_A),
    "Hong Kong": reading("粤Z1234港", "hk-macau", None, "粤", "广东省", ["粤Z广东省（粤）港澳进入内地车辆"]),
    "港 outside 粤Z": reading("粤B1234港", None, "hk-macau-outside-yue-z", "粤", "广东省", GUANGDONG_B),
    "consulate": reading("沪A1234领", "consulate", None, "沪", "上海市", SHANGHAI_A),
    "consulate, province only": reading("沪12345领", "consulate", None, "沪", "上海市", []),
    "embassy": reading("189001使", "embassy", None, None, None, []),
    "emergency": reading("京·X2345应急", "emergency", None, "京", "北京市", []),
    "emergency motorcycle": reading("应急粤123X", "emergency", None, "粤", "广东省", []),
    "armed police": reading("WJ粤1006X", "armed-police", None, "粤", "广东省", []),
    "armed police, no province": reading("WJ1234T", "armed-police", None, None, None, []),
    "civil aviation": reading("民航B9016", "civil-aviation", None, None, None, []),
    "military": reading("VA12345", "military", None, None, None, []),
    "a word": reading("hello", None, "not-a-plate", None, None, []),
    "a place": reading("广东省深圳市", None, "not-a-plate", None, None, []),
    "empty": reading("", None, "not-a-plate", None, None, []),
    "abbreviation alone": reading("京", None, "too-short", "京", "北京市", BEIJING),
    "a letter with no line": reading("粤I", None, "too-short", "粤", "广东省", []),
    "a letter that is no letter": reading("粤啊", None, "too-short", "粤", "广东省", []),
}


@pytest.mark.parametrize("name", READINGS)
def test_read_plate_gives_the_json_object(name):
    expected = READINGS[name]
    r = tavelnor.read_plate(expected["query"])
    assert r.to_dict() == expected
    assert (r.kind, r.valid, r.problem, r.province, r.province_name, r.lines, r.size, r.electric) == (
        expected["kind"],
        expected["valid"],
        expected["problem"],
        expected["province"],
        expected["provinceName"],
        tuple(expected["lines"]),
        expected["size"],
        expected["electric"],
    )


def test_read_plate_takes_the_lines_of_a_letter_beyond_ascii():
    # 粤） is in every line of Guangdong's (广东省（粤）…): the window's plate query finds them all.
    r = tavelnor.read_plate("粤）")
    assert (r.problem, r.province) == ("too-short", "粤")
    assert r.lines[:3] == ("粤A广东省（粤）广州市", "粤B广东省（粤）深圳市", "粤C广东省（粤）珠海市")
    assert all("粤）" in line for line in r.lines)


# The kind line, tavelnor-lookup --kind's last (tests/lookup/PlateCases.h).
KIND_LINES = {
    "粤B12345": "普通汽车号牌",
    "粤ｚ９９９９Ｚ": "普通汽车号牌",
    "粤B123": "不是有效号牌：号码位数不足",
    "粤B123456": "不是有效号牌：号码位数过多",
    "粤B1O345": "不是有效号牌：序号不用字母O和I（可能是0和1）",
    "粤BABC12": "不是有效号牌：序号最多两个字母",
    "粤B1234五": "不是有效号牌：不符合任何号牌格式",
    "粤BD12345": "小型新能源汽车号牌（纯电动）",
    "沪AF·12345": "小型新能源汽车号牌（非纯电动）",
    "粤B12345D": "大型新能源汽车号牌（纯电动）",
    "京A12345f": "大型新能源汽车号牌（非纯电动）",
    "粤B1234学": "教练汽车号牌",
    "粤BA123挂": "挂车号牌",
    "京A0006警": "警用汽车号牌",
    "京A1234超": "临时行驶车号牌",
    "粤ZA123澳": "港澳入出境车号牌",
    "京Z1234澳": "不是有效号牌：港、澳只用于粤Z号牌",
    "沪A1234领": "领馆汽车号牌",
    "沪12345领": "领馆汽车号牌 上海市",
    "使214001": "使馆汽车号牌",
    "粤S1234应急": "应急救援车辆号牌 广东省",
    "wj京12345": "武警号牌 北京市",
    "WJ1234T": "武警号牌",
    "民航B-6513": "民航号牌",
    "VA12345": "军队号牌",
    "WA12345": "不是有效号牌：不是车牌号码",
    "": "不是有效号牌：不是车牌号码",
    "粤B1234\x005": "不是有效号牌：号码位数过多",
}


@pytest.mark.parametrize("text", KIND_LINES)
def test_describe_plate_gives_the_kind_line(text):
    assert tavelnor.describe_plate(text) == KIND_LINES[text]


# Each text with the plates in it: (index, length, as written, folded), indices in characters
# (tests/lookup/PlateFinderTest.cpp).
FOUND = {
    "刚才那辆粤BD12345的车又来了": [(4, 8, "粤BD12345", "粤BD12345")],
    "粤B12345粤C67890": [(0, 7, "粤B12345", "粤B12345"), (7, 7, "粤C67890", "粤C67890")],
    "京A12345、沪C9876F和WJ粤1006X都在": [
        (0, 7, "京A12345", "京A12345"),
        (8, 7, "沪C9876F", "沪C9876F"),
        (16, 8, "WJ粤1006X", "WJ粤1006X"),
    ],
    "看到粤ｂ·d１２３４５和": [(2, 9, "粤ｂ·d１２３４５", "粤BD12345")],
    "使馆车189001使，旧牌使189001": [(3, 7, "189001使", "189001使"), (13, 7, "使189001", "使189001")],
    "消防京·X2345应急": [(2, 9, "京·X2345应急", "京X2345应急")],
    "粤B12345警": [(0, 7, "粤B12345", "粤B12345")],
    "ID粤B12345X9": [],
    "GB 50016-2014 民航B-6513 粤\tB12345": [],
    "今天天气很好，没有车。": [],
    "": [],
    # Characters beyond the Basic Multilingual Plane count one each.
    "😀😀粤B12345😀京A12345": [(2, 7, "粤B12345", "粤B12345"), (10, 7, "京A12345", "京A12345")],
    "\x00粤B12345\x00粤C67890": [(1, 7, "粤B12345", "粤B12345"), (9, 7, "粤C67890", "粤C67890")],
}


@pytest.mark.parametrize("text", FOUND)
def test_find_plates_finds_each_plate_where_it_stands(text):
    found = tavelnor.find_plates(text)
    assert [(p.index, p.length, p.query, p.plate) for p in found] == FOUND[text]
    for p in found:
        assert text[p.index : p.index + p.length] == p.query


def test_a_found_plate_carries_its_reading():
    [plate] = tavelnor.find_plates("看到粤B·D12345了")
    assert plate.to_dict() == {
        "index": 2,
        "length": 9,
        "plate": "粤BD12345",
        **reading("粤B·D12345", "new-energy", None, "粤", "广东省", GUANGDONG_B, "small", True),
    }
    [armed] = tavelnor.find_plates("WJ粤1006X")
    assert (armed.kind, armed.province, armed.province_name, armed.lines) == ("armed-police", "粤", "广东省", ())


# tavelnor-lookup TEXT: the lines, [] for no match, None for no plate (the command line says
# "not a plate"); a whole plate whose kind names no office answers with its kind line.
PLATE_LINES = {
    "粤B": GUANGDONG_B,
    "粤 b 12345": GUANGDONG_B,
    "粤B-D12345": GUANGDONG_B,
    "粤Ｂ": [],
    "京": BEIJING,
    "京·": BEIJING,
    "粤O": [],
    "WJ粤1006X": ["武警号牌 广东省"],
    "京X2345应急": ["应急救援车辆号牌 北京市"],
    "189001使": ["使馆汽车号牌"],
    "hello": None,
    "": None,
    "B12345": None,
}


@pytest.mark.parametrize("text", PLATE_LINES)
def test_lookup_plate_answers_as_the_default_form(text):
    assert tavelnor.lookup_plate(text) == PLATE_LINES[text]


# tavelnor-lookup --place TEXT.
PLACE_LINES = {
    "青岛": ["鲁B山东省（鲁）青岛市", "鲁U山东省（鲁）青岛市增补"],
    "深圳市": GUANGDONG_B,
    "广东省深圳": [],
    "火星": [],
    "": [],
}


@pytest.mark.parametrize("text", PLACE_LINES)
def test_lookup_place_answers_as_place(text):
    assert tavelnor.lookup_place(text) == PLACE_LINES[text]


def test_lookup_place_of_a_province_gives_every_line_that_names_it():
    lines = tavelnor.lookup_place("四川省")
    assert lines[:3] == ["藏H西藏（藏）驻四川省天全县车辆管理所", "川A四川省（川）成都市", "川B四川省（川）绵阳市"]
    assert len(lines) == 24


# The display form (tests/lookup/PlateDisplayTest.cpp).
FORMS = {
    "粤B12345": "粤B·12345",
    "粤b 12345": "粤B·12345",
    "粤ｂｄ１２３４５": "粤BD12345",
    "粤B1234学": "粤B·1234学",
    "粤BA123挂": "粤·BA123挂",
    "京a·0006警": "京·A0006警",
    "沪12345领": "沪123·45领",
    "189 001 使": "189·001使",
    "使214001": "使214·001",
    "wj粤1006x": "WJ粤1006X",
    "民航B-6513": "民航B6513",
    "粤B1234": None,
    "hello": None,
    "": None,
}


@pytest.mark.parametrize("text", FORMS)
def test_format_plate_gives_the_display_form(text):
    assert tavelnor.format_plate(text) == FORMS[text]


ABBREVIATIONS = "京沪津冀晋蒙辽吉黑苏浙皖闽赣鲁豫鄂湘粤桂琼渝川贵云藏陕甘青宁新"


# The plate as typed so far (tests/lookup/PlateTypingTest.cpp): state, next, lengths, kind,
# from_, problem.
TYPED = {
    "": ("partial", ABBREVIATIONS + "BCEGHJKLNQSVWZ123使应民", (7, 8), None, None, None),
    "应": ("partial", "急", (7,), None, None, None),
    "使": ("partial", "123", (7,), None, None, None),
    "189001": ("partial", "使", (7,), None, None, None),
    "民航": ("partial", "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789", (7,), None, None, None),
    "京A1234": ("partial", "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789学挂警试超领", (7, 8), None, None, None),
    "粤B12345D": ("whole", "", (8,), "new-energy", None, None),
    "粤B12345·": ("whole", "ABCDEFGHJK", (7, 8), "ordinary", None, None),
    "京 A·O": ("impossible", "", (), None, 4, "letter-o-or-i"),
    "京A1234港": ("impossible", "", (), None, 6, "hk-macau-outside-yue-z"),
    "粤B12345D1": ("impossible", "", (), None, 8, "too-long"),
    "😀粤B12345": ("impossible", "", (), None, 0, "not-a-plate"),
}


@pytest.mark.parametrize("text", TYPED)
def test_as_typed_follows_a_plate_as_it_is_typed(text):
    t = tavelnor.as_typed(text)
    assert (t.state, t.next, t.lengths, t.kind, t.from_, t.problem) == TYPED[text]
    state, next_, lengths, kind, from_, problem = TYPED[text]
    assert t.to_dict() == {
        "state": state,
        "next": next_,
        "lengths": list(lengths),
        "kind": kind,
        "from": from_,
        "problem": problem,
    }


def test_plate_characters_are_every_character_of_every_shape():
    assert tavelnor.plate_characters() == (
        ABBREVIATIONS + "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789学挂警试超港澳领使应急民航"
    )


def test_the_version_is_the_release():
    assert tavelnor.__version__ == "1.0.20140808"
