"""The package answers whole columns as tavelnor-lookup answers the same texts, read from the
command line's own output: read_plates against --json over its benchmark's two million plates of
every kind, in each of the column forms a user hands over, and find_plates and find_plates_in
against --find --json over about a megabyte of text with plates in it."""
import random

import polars as pl
import pyarrow as pa
import pytest

import tavelnor
from lookup_cli import FIELDS, FOUND_FIELDS, bench_text, expected_table, find_json, first_difference, plates, table_difference

COUNT = 2_000_000


@pytest.fixture(scope="module")
def answers():
    return expected_table(plates(COUNT))


def rows(column) -> pa.Table:
    """read_plates' answers as pyarrow reads them, a column for each of --json's fields."""
    table = pa.table(column)
    assert table.column_names == list(FIELDS)
    table.validate(full=True)
    return table


def test_read_plates_on_a_polars_column_gives_the_json_object_of_each_plate(answers):
    # Polars hands its strings over as utf8_view.
    column = pl.Series("plate", plates(COUNT))
    assert table_difference(rows(tavelnor.read_plates(column)), answers) is None


def test_read_plates_on_a_list_gives_the_json_object_of_each_plate(answers):
    assert table_difference(rows(tavelnor.read_plates(list(plates(COUNT)))), answers) is None


# The string layouts Arrow has, a column in several chunks, and a slice whose values start inside
# its buffers: a reader that ignored a chunk's or a slice's offset, or the width of large_utf8's
# offsets, would give another plate's answer.
SLICE = slice(100_003, 300_007)
FORMS = {
    "utf8": lambda v: pa.array(v, pa.utf8()),
    "large_utf8": lambda v: pa.array(v, pa.large_utf8()),
    "utf8_view": lambda v: pa.array(v, pa.string_view()),
    "chunked utf8": lambda v: pa.chunked_array([v[:1], v[1:70_001], [], v[70_001:]], pa.utf8()),
    "sliced utf8": lambda v: pa.array(["京A00000"] * 17 + v + ["x"] * 5, pa.utf8()).slice(17, len(v)),
    "sliced utf8_view": lambda v: pa.array(["京A00000"] * 17 + v, pa.string_view()).slice(17),
    "one-column record batch": lambda v: pa.record_batch({"plate": pa.array(v)}),
    "one-column table": lambda v: pa.table({"plate": pa.chunked_array([v[:5], v[5:]])}),
}


@pytest.mark.parametrize("form", FORMS)
def test_read_plates_takes_every_arrow_form(form, answers):
    values = list(plates(COUNT)[SLICE])
    assert table_difference(rows(tavelnor.read_plates(FORMS[form](values))), answers.slice(SLICE.start, SLICE.stop - SLICE.start)) is None


def test_dictionary_false_gives_the_same_rows_as_plain_strings(answers):
    column = pa.array(plates(COUNT)[SLICE])
    table = pa.table(tavelnor.read_plates(column, dictionary=False))
    for field in ("kind", "problem", "province", "province_name", "size"):
        assert table.schema.field(field).type == pa.utf8(), field
    assert table_difference(table, answers.slice(SLICE.start, SLICE.stop - SLICE.start)) is None


def test_read_plate_gives_the_json_object_of_every_hundredth_plate(answers):
    # to_dict() is --json's object, keys as it writes them.
    expected = [{("provinceName" if k == "province_name" else k): v for k, v in a.items()}
                for a in answers.take(pa.array(range(0, COUNT, 100))).to_pylist()]
    got = [tavelnor.read_plate(p).to_dict() for p in plates(COUNT)[::100]]
    assert first_difference(got, expected) is None


def text_with_plates() -> str:
    """About a megabyte: the command line's benchmark text, and lines of plates of every kind from
    its list in filler, between separators that end a plate and beside letters and digits that
    run into one (a plate read on must not be found, or found shorter)."""
    rng = random.Random(41)
    kinds = plates(20_000)
    before = ["", " ", "，", "、", "：", "“", "车牌", "\t", "ID", "A", "7", "京", "😀", "\u200f", "·"]
    after = ["", " ", "。", "，", "”", "的车", "\t", "X9", "B", "0", "学", "😀", "\u200f", "-", "·"]
    lines = []
    for i in range(0, len(kinds), 4):
        parts = [rng.choice(before) + plate + rng.choice(after) for plate in kinds[i:i + 4]]
        lines.append("今天在停车场".join(parts))
    return bench_text(500_000, 3) + "\n".join(lines) + "\n看到😀粤B·D12345了\nID粤B12345X9 GB 50016-2014 WJ粤1006X、189001使\n"


def found_rows(found) -> list[dict]:
    return [{f: getattr(p, f) for f in FOUND_FIELDS} for p in found]


def expected_found(found: list[dict]) -> list[dict]:
    return [{f: {**p, "lines": tuple(p["lines"])}[f] for f in FOUND_FIELDS} for p in found]


def test_find_plates_finds_what_find_json_finds_where_it_finds_it():
    text = text_with_plates()
    assert 900_000 < len(text.encode()) < 1_200_000
    expected = find_json(text)
    assert len(expected) > 10_000
    assert first_difference(found_rows(tavelnor.find_plates(text)), expected_found(expected), "plate") is None


def test_find_plates_in_gives_each_lines_plates_with_its_row():
    text = text_with_plates()
    lines = text.split("\n")
    starts, at = [], 0
    for line in lines:
        starts.append(at)
        at += len(line) + 1
    # --find's plates over the whole text, each given its line as the row and an index in it.
    expected, row = [], 0
    for p in find_json(text):
        while row + 1 < len(starts) and starts[row + 1] <= p["index"]:
            row += 1
        expected.append({"row": row, **p, "index": p["index"] - starts[row]})
    table = pa.table(tavelnor.find_plates_in(pa.array(lines)))
    table.validate(full=True)
    assert table.column_names == ["row", *FOUND_FIELDS]
    assert first_difference(table.to_pylist(), expected, "plate") is None
