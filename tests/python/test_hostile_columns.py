"""Columns no one meant to hand over: nulls, values that are not strings, NUL, lone surrogates, a
ten-megabyte value, and Arrow strings whose bytes are not UTF-8. Each is answered as
tavelnor-lookup answers the same text, or refused with a TypeError that says where."""
import re

import pyarrow as pa
import pytest

import tavelnor
from lookup_cli import NULL_ROW, bench_text, find_json, plates, read_json

BIG = 10 * 1000 * 1000


def table(column) -> pa.ChunkedArray:
    out = pa.chunked_array(column)
    # Every string read_plates writes is UTF-8, whatever came in.
    out.validate(full=True)
    return out


# A value that is not a string, after as many plates as make more than one chunk of answers, so
# that the position named is the value's in the whole column.
NOT_STRINGS = {
    "an int": (list(plates(70_001)) + [5, "粤B12345"], 70_001),
    "bytes": ([None, "粤B12345", "粤B12345".encode()], 2),
    "a float from a generator": ((v for v in ["粤B12345", None, "京A12345", 3.5]), 3),
    "bytes in find_plates_in's column": ([b"\xe7\xb2\xa4B12345"], 0),
}


@pytest.mark.parametrize("case", NOT_STRINGS)
def test_a_value_that_is_not_a_string_is_a_type_error_naming_its_position(case):
    values, position = NOT_STRINGS[case]
    reader = tavelnor.find_plates_in if "find_plates_in" in case else tavelnor.read_plates
    with pytest.raises(TypeError, match=rf"\b{position}\b"):
        # The error may come as the stream is read.
        table(reader(values))


NOT_COLUMNS = {
    "a str": "粤B12345",
    "bytes": b"\xe7\xb2\xa4B12345",
    "an int": 5,
    "an Arrow column of integers": pa.array([1, 2, 3]),
}


@pytest.mark.parametrize("case", NOT_COLUMNS)
def test_what_is_not_a_column_of_strings_is_a_type_error(case):
    for reader in (tavelnor.read_plates, tavelnor.find_plates_in):
        with pytest.raises(TypeError):
            table(reader(NOT_COLUMNS[case]))


# Texts the command line can be given as they are (one a line), with what each tests.
ANSWERED = [
    "粤B12345\0",  # NUL is a character like any other
    "\0粤B12345",
    "粤B\x0012345",
    "\0",
    "粤B12345😀",  # emoji, right-to-left marks and overrides
    "\u200f粤B12345",
    "粤B\u202e12345",
    "粤B12345" + "x" * BIG,  # far longer than a plate: the command line reads none past 4 KiB
    " " * BIG + "WJ粤1006X",
    "京" * (BIG // 3),
]


def test_nulls_and_odd_texts_are_answered_as_the_command_line_answers_them():
    values = [None, *ANSWERED[:4], None, None, *ANSWERED[4:], None]
    expected = iter(read_json(ANSWERED))
    got = table(tavelnor.read_plates(values)).to_pylist()
    assert len(got) == len(values)
    for value, row in zip(values, got):
        if value is None:
            assert row == NULL_ROW
            continue
        answer = next(expected)
        # --json quotes at most 64 bytes of a long query; read_plates keeps the text as given.
        assert row == {**answer, "query": value}, value[:40]


# A lone surrogate, which a Python string can hold and UTF-8 cannot, is a character no plate
# holds: answered as the same text with U+FFFD in its place is.
SURROGATES = ["粤B1\ud800234", "\udfff", "粤B12345\udbff", "\ud800粤B12345", "WJ粤1006\udc00"]


def test_lone_surrogates_are_answered_as_a_character_no_plate_holds():
    stand_ins = [re.sub("[\ud800-\udfff]", "\ufffd", s) for s in SURROGATES]
    expected = read_json(stand_ins)
    got = table(tavelnor.read_plates(SURROGATES)).to_pylist()
    for value, row, answer in zip(SURROGATES, got, expected, strict=True):
        assert {**row, "query": None} == {**answer, "query": None}, ascii(value)
    for value, answer in zip(SURROGATES, expected):
        reading = tavelnor.read_plate(value)
        assert reading.to_dict() == {**{("provinceName" if k == "province_name" else k): v for k, v in answer.items()},
                                     "query": value}, ascii(value)


def invalid_utf8(kind) -> pa.Array:
    """Strings whose bytes are not all UTF-8, as a producer that never checks them hands them over:
    short enough to sit inside a utf8_view's view and longer."""
    values = [b"\xff\xfe\xe7\xb2\xa4B1", b"\xe7\xb2\xa4B12345", b"\xe7\xb2\xa4B1234\xc0",
              b"\xed\xa0\x80\xe7\xb2\xa4B12345", b"WJ\xe7\xb2\xa41006X" + b"\x80" * 20, None, b"\xe4\xba\xac"]
    binary = {pa.utf8(): pa.binary(), pa.large_utf8(): pa.large_binary(), pa.string_view(): pa.binary_view()}[kind]
    return pa.array(values, binary).view(kind)


@pytest.mark.parametrize("kind", [pa.utf8(), pa.large_utf8(), pa.string_view()], ids=str)
def test_arrow_strings_that_are_not_utf8_are_answered_as_the_command_line_answers_those_bytes(kind):
    column = invalid_utf8(kind)
    values = column.view({pa.utf8(): pa.binary(), pa.large_utf8(): pa.large_binary(),
                          pa.string_view(): pa.binary_view()}[kind]).to_pylist()
    expected = iter(read_json([v for v in values if v is not None]))
    got = table(tavelnor.read_plates(column)).to_pylist()
    problems = []
    for value, row in zip(values, got, strict=True):
        if value is None:
            assert row == NULL_ROW
            continue
        answer = next(expected)
        problems.append(row["problem"])
        if answer["problem"] == "not-utf-8":
            # The query the command line shows has U+FFFD for each bad byte; the column's is UTF-8.
            assert {**row, "query": None} == {**answer, "query": None}, value
        else:
            assert row == answer, value
    assert problems.count("not-utf-8") == 4


def test_find_plates_in_finds_in_long_and_odd_texts_what_find_finds():
    # A ten-megabyte line with plates all along it, NUL between two plates, and an emoji before one.
    long_line = bench_text(BIG, 2).replace("\n", "，")
    lines = [long_line, "粤B12345\0京A12345", "😀粤B·D12345了"]
    expected = []
    for row, line in enumerate(lines):
        expected += [{"row": row, **p} for p in find_json(line)]
    assert len(expected) > 30_000
    got = table(tavelnor.find_plates_in(lines)).to_pylist()
    assert len(got) == len(expected)
    for i, (g, e) in enumerate(zip(got, expected)):
        assert g == e, f"plate {i}"
    # find_plates on the long line alone gives the same plates.
    found = tavelnor.find_plates(long_line)
    assert [(p.index, p.length, p.plate) for p in found] == [(e["index"], e["length"], e["plate"])
                                                              for e in expected if e["row"] == 0]

