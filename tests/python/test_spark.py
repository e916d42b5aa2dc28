"""Spark: PySpark in local mode on two cores, read_plates in mapInArrow over a million plates, as the
README shows it, and PlateReading objects pickled to the workers and back in a plain Python
function. Spark's Arrow reader takes no dictionary-encoded field, so the column goes over with
dictionary=False. Each row gets the kind, problem and regions tavelnor-lookup --json gives the
same plate. Java is Debian's (JAVA_HOME from the java on PATH, tests/python/CMakeLists.txt) and
the workers run this venv's Python (PYSPARK_PYTHON)."""
import sys

import pyarrow as pa
import pytest
from pyspark import cloudpickle
from pyspark.sql import SparkSession

import tavelnor
from lookup_cli import FIELDS, NULL_ROW, expected_table, first_difference, plates, table_difference, with_nulls

VALUES = with_nulls(plates(1_000_000), 11)
SCHEMA = ("id long, plate string, query string, kind string, valid boolean, problem string, province string, "
          "province_name string, lines array<string>, size string, electric boolean")


@pytest.fixture(scope="module")
def spark():
    spark = (SparkSession.builder.master("local[2]").appName("tavelnor tests")
             .config("spark.ui.enabled", "false")
             .config("spark.sql.shuffle.partitions", "2")
             .config("spark.driver.memory", "2g")
             .getOrCreate())
    yield spark
    spark.stop()


@pytest.fixture(scope="module")
def expected():
    return expected_table(VALUES)


# The workers cannot import this file: its functions go to them whole, as a user's script's do.
cloudpickle.register_pickle_by_value(sys.modules[__name__])


def read(batches):
    # Each batch's plates read into their answers' columns beside the batch's own; a null plate's
    # answers are all null (flatten carries the row's null into every field).
    for batch in batches:
        answers = pa.chunked_array(tavelnor.read_plates(batch.column("plate"), dictionary=False)).combine_chunks()
        yield pa.RecordBatch.from_arrays([batch.column("id"), batch.column("plate"), *answers.flatten()],
                                         names=["id", "plate", *FIELDS])


def test_map_in_arrow_over_a_million_plates(spark, expected):
    df = spark.createDataFrame(pa.table({"id": range(len(VALUES)), "plate": VALUES})).repartition(4)
    out = df.mapInArrow(read, SCHEMA).orderBy("id").toArrow()
    assert out.num_rows == len(VALUES)
    assert out.column("plate").to_pylist() == VALUES
    assert table_difference(out, expected) is None


def test_readings_pickle_to_the_workers_and_back(spark, expected):
    # A PlateReading made on a worker comes back to the driver whole, by pickle.
    some = VALUES[:20_000:7]
    readings = spark.sparkContext.parallelize(some, 2).map(lambda p: None if p is None else tavelnor.read_plate(p))
    got = readings.collect()
    assert all(r is None or isinstance(r, tavelnor.PlateReading) for r in got)
    got_rows = [NULL_ROW if r is None else {f: getattr(r, f) for f in FIELDS} for r in got]
    want = [{**e, "lines": tuple(e["lines"])} if e["query"] is not None else e
            for e in expected.take(pa.array(range(0, 20_000, 7))).to_pylist()]
    assert first_difference(got_rows, want) is None
