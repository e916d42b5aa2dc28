"""Polars: pl.from_arrow(tavelnor.read_plates(df["plate"])), unnested into columns beside the
plates, as the README shows it; in a frame of its own, and in a lazy query's map_batches. Each
row gets the kind, problem and regions tavelnor-lookup --json gives the same plate."""
import polars as pl
import pyarrow as pa
import pyarrow.compute
import pytest

import tavelnor
from lookup_cli import FIELDS, expected_table, plates, table_difference, with_nulls

VALUES = with_nulls(plates(200_000), 9)


@pytest.fixture(scope="module")
def expected():
    return expected_table(VALUES)


def answers(df: pl.DataFrame):
    return df.select(FIELDS).to_arrow()


@pytest.mark.parametrize("dtype", [pl.String, pl.Categorical], ids=str)
def test_read_plates_unnested_into_columns(dtype, expected):
    df = pl.DataFrame({"plate": pl.Series(VALUES, dtype=dtype)})
    read = pl.from_arrow(tavelnor.read_plates(df["plate"]))
    df = df.with_columns(read.struct.unnest())
    assert df.columns == ["plate", *FIELDS]
    assert len(df) == len(VALUES)
    # Kind, problem and province keep their dictionaries as Polars' categoricals.
    assert all(df.schema[f] == pl.Categorical for f in ("kind", "problem", "province"))
    assert table_difference(answers(df), expected) is None


def test_read_plates_with_plain_strings(expected):
    df = pl.DataFrame({"plate": VALUES})
    df = df.with_columns(pl.from_arrow(tavelnor.read_plates(df["plate"], dictionary=False)).struct.unnest())
    assert df.schema["kind"] == pl.String
    assert table_difference(answers(df), expected) is None


READING = pl.Struct({"query": pl.String, "kind": pl.String, "valid": pl.Boolean, "problem": pl.String,
                     "province": pl.String, "province_name": pl.String, "lines": pl.List(pl.String),
                     "size": pl.String, "electric": pl.Boolean})


def test_read_plates_in_a_lazy_query(expected):
    # A struct column made batch by batch inside Polars' own query, then unnested and filtered.
    lazy = pl.LazyFrame({"plate": VALUES}).with_columns(
        pl.col("plate").map_batches(lambda s: pl.from_arrow(tavelnor.read_plates(s, dictionary=False)),
                                    return_dtype=READING).alias("read"))
    df = lazy.unnest("read").collect()
    assert table_difference(answers(df), expected) is None
    wanted = expected.filter(pa.compute.equal(expected.column("kind"), "new-energy"))
    got = df.filter(pl.col("kind") == "new-energy")
    assert table_difference(answers(got), wanted) is None
