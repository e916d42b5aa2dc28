"""What the functions over one text say to a value that is not a str, and that odd strs are
answered (never raised on): lone surrogates, which a Python str can hold and UTF-8 cannot,
NUL, emoji, and ten megabytes."""

import pytest

import tavelnor

TEXT_FUNCTIONS = [
    tavelnor.read_plate,
    tavelnor.describe_plate,
    tavelnor.find_plates,
    tavelnor.lookup_plate,
    tavelnor.lookup_place,
    tavelnor.format_plate,
    tavelnor.as_typed,
]
NOT_TEXT = {
    "bytes": "粤B12345".encode(),
    "bytearray": bytearray("粤B12345".encode()),
    "int": 12345,
    "None": None,
    "list": ["粤B12345"],
    "float": 1.5,
}


@pytest.mark.parametrize("function", TEXT_FUNCTIONS, ids=lambda f: f.__name__)
@pytest.mark.parametrize("kind", NOT_TEXT)
def test_anything_but_a_str_is_a_type_error_that_says_so(function, kind):
    with pytest.raises(TypeError, match=rf"^{function.__name__}: the text must be a str, not {type(NOT_TEXT[kind]).__name__}$"):
        function(NOT_TEXT[kind])


def test_a_subclass_of_str_is_a_str():
    class Plate(str):
        pass

    r = tavelnor.read_plate(Plate("粤B12345"))
    assert r.kind == "ordinary"
    assert type(r.query) is str and r.query == "粤B12345"


PAIR = "\U0001F600"
LONE_PAIR = "\ud83d\ude00"  # the halves of PAIR as two code points: two characters


def test_lone_surrogates_are_characters_no_plate_holds():
    # As U+FFFD is (tests/lookup/PlateCases.h: "lone surrogate is a character").
    assert tavelnor.read_plate("粤B12345\ud800").problem == "too-long"
    assert tavelnor.read_plate("\udc00").problem == "not-a-plate"
    assert tavelnor.describe_plate("粤\ud800" + "12345") == "不是有效号牌：不符合任何号牌格式"
    assert tavelnor.lookup_plate("粤\udfff12345") == []
    assert tavelnor.lookup_place("\ud800") == []
    assert tavelnor.format_plate("粤B12345\ud800") is None
    t = tavelnor.as_typed("\ud800粤B12345")
    assert (t.state, t.from_, t.problem) == ("impossible", 0, "not-a-plate")
    assert [p.query for p in tavelnor.find_plates("\ud800粤B12345\udc00")] == ["粤B12345"]


def test_two_lone_surrogates_stay_two_characters():
    # One character beyond the Basic Multilingual Plane fits no shape of seven; two characters
    # make eight, one too many (the command line reads 粤B1234 and two U+FFFD so).
    assert tavelnor.read_plate("粤B1234" + PAIR).problem == "unknown-shape"
    assert tavelnor.read_plate("粤B1234" + LONE_PAIR).problem == "too-long"
    assert tavelnor.find_plates(PAIR + "粤B12345")[0].index == 1
    assert tavelnor.find_plates(LONE_PAIR + "粤B12345")[0].index == 2
    r = tavelnor.read_plate(LONE_PAIR)
    assert r.query == LONE_PAIR and len(r.query) == 2


def test_the_limit_on_a_query_counts_a_lone_surrogate_as_three_bytes():
    # 粤 and 1364 of them: 4095 bytes, read, and no line has them; 1365: 4098, past the
    # 4096 bytes the command line reads, so no plate.
    assert tavelnor.lookup_plate("粤" + "\ud800" * 1364) == []
    assert tavelnor.lookup_plate("粤" + "\ud800" * 1365) is None
    # A pair of lone surrogates is two of them, six bytes; as one character it would be four
    # (2735 bytes, read).
    assert tavelnor.lookup_plate("粤" + LONE_PAIR * 683) is None
    assert tavelnor.lookup_plate("粤" + PAIR * 683) == []
    assert tavelnor.read_plate("粤B" + "\ud800" * 1365).lines == ()
    assert tavelnor.read_plate("粤B" + "\ud800" * 1364).lines == ("粤B广东省（粤）深圳市",)


def test_the_limit_is_the_command_lines_4096_bytes():
    assert tavelnor.lookup_place("a" * 4096) == []
    assert tavelnor.lookup_plate("粤B" + "1" * 4092) == ["粤B广东省（粤）深圳市"]  # 4096 bytes
    assert tavelnor.lookup_plate("粤B" + "1" * 4093) is None
    assert tavelnor.read_plate("粤" * 1365).province == "粤"  # 4095 bytes
    assert tavelnor.read_plate("粤" * 1366).province is None


ODD_TEXTS = {
    "NUL": "\x00",
    "NUL inside a plate": "粤B\x0012345",
    "right-to-left marks": "\u200f粤B12345\u200e",
    "right-to-left override": "\u202e粤B12345\u202c",
    "U+FFFF": "\uffff",
    "byte order mark": "\ufeff粤B12345",
    "emoji as the letter": "粤" + PAIR + "12345",
    "plane 16": "粤B1234\U0010ffff",
    "line breaks": "粤B12345\n京A12345\r\n",
}


@pytest.mark.parametrize("name", ODD_TEXTS)
def test_odd_texts_are_answered(name):
    text = ODD_TEXTS[name]
    r = tavelnor.read_plate(text)
    assert r.query == text
    assert r.valid is False and r.kind is None
    assert tavelnor.describe_plate(text).startswith("不是有效号牌：")
    assert tavelnor.format_plate(text) is None
    assert tavelnor.as_typed(text).state == "impossible"
    tavelnor.lookup_plate(text)
    tavelnor.lookup_place(text)


def test_plates_around_odd_characters_are_found():
    found = tavelnor.find_plates("\u200f粤B12345\u200e" + PAIR + "\x00京A12345\ufeff")
    assert [(p.index, p.query) for p in found] == [(1, "粤B12345"), (11, "京A12345")]


def test_a_text_of_ten_megabytes_is_answered_and_every_plate_in_it_found():
    block = "的" * 990 + "粤B12345" + "，"
    blocks = -(-10_000_000 // len(block))
    text = block * blocks
    found = tavelnor.find_plates(text)
    assert len(found) == blocks
    assert all(p.index == i * len(block) + 990 and p.query == "粤B12345" for i, p in enumerate(found))
    r = tavelnor.read_plate(text)
    assert r.query is text or r.query == text
    assert (r.valid, r.province, r.lines) == (False, None, ())
    assert tavelnor.lookup_plate(text) is None
    assert tavelnor.lookup_place(text) == []
    assert tavelnor.as_typed(text).state == "impossible"
    assert tavelnor.format_plate(text) is None
    assert tavelnor.describe_plate(text) == "不是有效号牌：不是车牌号码"


def test_ten_megabytes_of_separators_around_a_plate_are_that_plate():
    spaced = " " * 5_000_000 + "粤B·12345" + "\u3000" * 5_000_000
    r = tavelnor.read_plate(spaced)
    assert (r.kind, r.province, r.lines) == ("ordinary", "粤", ("粤B广东省（粤）深圳市",))
    assert tavelnor.as_typed(spaced).state == "whole"
    assert tavelnor.format_plate(spaced) == "粤B·12345"
    assert tavelnor.describe_plate(spaced) == "普通汽车号牌"
    # Longer than the command line reads: a plate answered by its office has no plate query.
    assert tavelnor.lookup_plate(spaced) is None
    assert tavelnor.lookup_plate(" " * 5000 + "WJ粤1006X") == ["武警号牌 广东省"]
