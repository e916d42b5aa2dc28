"""DuckDB: read_plates as a Python function over Arrow (create_function(..., type='arrow')), and SQL
over a table of a million plates that groups them by kind and province. The rows and the counts
are those of tavelnor-lookup --json for the same plates; a DuckDB result handed straight to
read_plates is read too."""
import duckdb
import pyarrow as pa
import pytest

import tavelnor
from lookup_cli import expected_table, plates, table_difference, with_nulls

VALUES = with_nulls(plates(1_000_000), 13)
READING = ("STRUCT(query VARCHAR, kind VARCHAR, valid BOOLEAN, problem VARCHAR, province VARCHAR, "
           "province_name VARCHAR, lines VARCHAR[], size VARCHAR, electric BOOLEAN)")


@pytest.fixture(scope="module")
def expected():
    return expected_table(VALUES)


def read_plate(plates: pa.ChunkedArray) -> pa.ChunkedArray:
    return pa.chunked_array(tavelnor.read_plates(plates, dictionary=False))


@pytest.fixture(scope="module")
def con():
    con = duckdb.connect()
    con.create_function("read_plate", read_plate, ["VARCHAR"], READING, type="arrow")
    frame = pa.table({"id": range(len(VALUES)), "plate": VALUES})
    con.register("frame", frame)
    con.execute("CREATE TABLE plates AS SELECT * FROM frame")
    con.unregister("frame")
    return con


def test_sql_groups_a_million_plates_by_kind_and_province(con, expected):
    counts = con.sql("""
        SELECT r.kind, r.province, count(*) AS n
        FROM (SELECT read_plate(plate) AS r FROM plates)
        GROUP BY ALL
    """).fetchall()
    # A NULL plate's reading is NULL: no kind, no province.
    want = expected.group_by(["kind", "province"], use_threads=False).aggregate([([], "count_all")])
    want = {(kind, province): n for kind, province, n in zip(*want.to_pydict().values())}
    assert {(kind, province): n for kind, province, n in counts} == want
    assert len(want) > 250


def test_the_function_gives_each_plates_reading_in_its_row(con, expected):
    # DuckDB calls no scalar function on a NULL: a NULL plate's reading is NULL, its fields too.
    table = con.sql("SELECT r.* FROM (SELECT id, read_plate(plate) AS r FROM plates) ORDER BY id").to_arrow_table()
    assert table_difference(table, expected) is None


def test_read_plates_reads_a_duckdb_result(con, expected):
    result = con.sql("SELECT plate FROM plates ORDER BY id")
    assert table_difference(pa.table(tavelnor.read_plates(result)), expected) is None


def test_dictionary_fields_come_back_as_the_struct_declares_them(con, expected):
    # The struct's dictionary fields, handed back as they are, cast to the declared VARCHARs.
    con.create_function("read_plate_dictionary", lambda p: pa.chunked_array(tavelnor.read_plates(p)),
                        ["VARCHAR"], READING, type="arrow")
    got = con.sql("SELECT r.* FROM (SELECT id, read_plate_dictionary(plate) AS r FROM plates) ORDER BY id LIMIT 50000").to_arrow_table()
    assert got.schema.field("kind").type == pa.utf8()
    assert table_difference(got, expected.slice(0, 50_000)) is None
