"""pandas: a frame's plate column read into new columns, as the README shows it, for each way
pandas holds strings: Python objects with None, its str dtype (Arrow-backed, NaN for missing),
string[pyarrow] (pd.NA) and a categorical (an Arrow dictionary). Each row gets the kind, problem and regions tavelnor-lookup --json gives
the same plate, and a missing plate gets missing answers."""
import json
import subprocess
import sys

import numpy as np
import pandas as pd
import pytest

import tavelnor
from lookup_cli import FIELDS, first_difference, expected_rows, plates, with_nulls

VALUES = with_nulls(plates(200_000), 9)


@pytest.fixture(scope="module")
def expected():
    return expected_rows(VALUES)


def plain(value):
    """A cell as Python has it: lists for arrays, None for every kind of missing."""
    if isinstance(value, (np.ndarray, list)):
        return [plain(v) for v in value]
    if value is None or value is pd.NA or (isinstance(value, float) and np.isnan(value)):
        return None
    return value.item() if isinstance(value, np.generic) else value


DTYPES = {"object": object, "str": "str", "string[pyarrow]": "string[pyarrow]", "category": "category"}


@pytest.mark.parametrize("dtype", DTYPES)
def test_new_columns_from_a_plate_column(dtype, expected):
    df = pd.DataFrame({"plate": pd.Series(VALUES, dtype=DTYPES[dtype])})
    read = pd.DataFrame.from_arrow(tavelnor.read_plates(df["plate"]))
    df = df.join(read.drop(columns="query"))
    assert list(df.columns) == ["plate", *FIELDS[1:]]
    # The plate column stands for the query; a missing plate has every answer missing.
    got = [dict(zip(FIELDS, map(plain, row))) for row in df[["plate", *FIELDS[1:]]].itertuples(index=False)]
    assert first_difference(got, expected) is None


def test_a_value_that_is_not_a_string_in_an_object_column_is_a_type_error_naming_its_row():
    # pandas cannot make an Arrow string column of it; read as the values it holds, the int is
    # found where it is.
    df = pd.DataFrame({"plate": pd.Series(["粤B12345", None, "京A12345", 12345, "WJ粤1006X"], dtype=object)})
    with pytest.raises(TypeError, match=r"\b3\b"):
        tavelnor.read_plates(df["plate"])


def test_pandas_hands_its_columns_over_through_arrow():
    # The installed pandas offers its columns as Arrow streams, object columns of str included;
    # without that, read_plates would read them as an iterable instead.
    for dtype in DTYPES.values():
        assert hasattr(pd.Series(["粤B12345"], dtype=dtype), "__arrow_c_stream__"), dtype


def test_an_object_column_is_read_without_pyarrow():
    # A user with pandas but no pyarrow: pandas cannot make its Arrow stream then, and the column
    # is read as the iterable of str and None it is; Polars takes the answers without pyarrow.
    values = ["粤B12345", None, "WJ粤1006X", "粤B1234O"]
    script = f"""
import json, sys
sys.modules["pyarrow"] = None
import pandas as pd, polars as pl, tavelnor
df = pd.DataFrame({{"plate": pd.Series({values!r}, dtype=object)}})
print(json.dumps(pl.DataFrame(tavelnor.read_plates(df["plate"])).to_dicts(), ensure_ascii=False))
"""
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert json.loads(run.stdout) == expected_rows(values)
