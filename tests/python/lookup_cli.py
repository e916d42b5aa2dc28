"""What tavelnor-lookup answers, read from its own output: the expectations of the tests that hand
the package whole columns (pandas, Polars, DuckDB, Spark, the agreement and hostile values). The
command line's list of plates of every kind and its text with plates come from its benchmark's
generators. Paths come from CTest (tests/python/CMakeLists.txt)."""
import functools
import io
import json
import os
import subprocess

import pyarrow as pa
import pyarrow.json

LOOKUP = os.environ["TAVELNOR_LOOKUP"]

# A row of read_plates, and a PlateReading, in the order and the names of --json's object.
FIELDS = ("query", "kind", "valid", "problem", "province", "province_name", "lines", "size", "electric")
# --find's object adds these; its line and column become index (code points from 0).
FOUND_FIELDS = ("index", "length", "plate") + FIELDS


def run(args, data: bytes) -> bytes:
    done = subprocess.run([LOOKUP, *args], input=data, capture_output=True, check=False)
    # 1: some query matched nothing (or no plate was found); 2: some query was no plate.
    assert done.returncode in (0, 1, 2), f"tavelnor-lookup {' '.join(args)}: {done.stderr[-2000:]!r}"
    return done.stdout


def _snake(answer: dict) -> dict:
    answer["province_name"] = answer.pop("provinceName")
    return answer


def _list(values) -> bytes:
    return b"".join((v if isinstance(v, bytes) else v.encode("utf-8", "surrogatepass")) + b"\n" for v in values)


def read_json(values) -> list[dict]:
    """--json's object for each value (str, or bytes as they are), one a line: none may be blank
    or hold a line break (a list skips blank lines)."""
    answers = [_snake(json.loads(line)) for line in run(["--json"], _list(values)).splitlines()]
    assert len(answers) == len(values), f"{len(answers)} answers to {len(values)} queries"
    return answers


# --json's objects as columns, as Arrow's own JSON reader reads them: a million in a second,
# where Python's json takes half a minute on a busy machine.
JSON_SCHEMA = pa.schema([("query", pa.utf8()), ("kind", pa.utf8()), ("valid", pa.bool_()), ("problem", pa.utf8()),
                         ("province", pa.utf8()), ("provinceName", pa.utf8()), ("lines", pa.list_(pa.utf8())),
                         ("size", pa.utf8()), ("electric", pa.bool_())])


def expected_table(values) -> pa.Table:
    """--json's answer for each of a long list of plates (str, none blank or holding a line
    break), a row of nulls for None, as a table of read_plates' fields."""
    given = [v for v in values if v is not None]
    table = pyarrow.json.read_json(io.BytesIO(run(["--json"], _list(given))),
                                   read_options=pyarrow.json.ReadOptions(block_size=1 << 24),
                                   parse_options=pyarrow.json.ParseOptions(explicit_schema=JSON_SCHEMA,
                                                                           unexpected_field_behavior="error"))
    assert table.num_rows == len(given), f"{table.num_rows} answers to {len(given)} queries"
    table = table.rename_columns(FIELDS)
    if len(given) == len(values):
        return table
    at, rows = 0, []
    for v in values:
        rows.append(None if v is None else at)
        at += v is not None
    return table.take(pa.array(rows, pa.int64()))


def table_difference(got, expected: pa.Table, fields=FIELDS, what: str = "row"):
    """The first row where GOT's columns (a table: pyarrow's, or anything with .column(name))
    differ from EXPECTED's, or None; GOT's strings may be dictionaries or of another layout."""
    for field in fields:
        g, e = got.column(field), expected.column(field)
        if g.type != e.type:
            # pyarrow cannot decode a dictionary of string views directly (no take kernel for
            # them); it can once the dictionary holds plain strings.
            if pa.types.is_dictionary(g.type) and pa.types.is_string_view(g.type.value_type):
                g = g.cast(pa.dictionary(g.type.index_type, pa.string()))
            g = g.cast(e.type)
        if len(g) != len(e):
            return f"{field}: {len(g)} rows, expected {len(e)}"
        if not g.equals(e):
            for start in range(0, len(e), 10_000):
                gs, es = g[start:start + 10_000].to_pylist(), e[start:start + 10_000].to_pylist()
                if gs != es:
                    i = next(i for i, (x, y) in enumerate(zip(gs, es)) if x != y)
                    row = expected.slice(start + i, 1).to_pylist()[0]
                    return f"{what} {start + i}, {field}: got {gs[i]!r}, expected {es[i]!r} in {row!r}"
    return None


def find_json(text: str) -> list[dict]:
    """--find --json's objects for a text, with line and column (characters from 1) made an index
    into the text in code points, as Python counts them."""
    starts = [0]
    at = text.find("\n")
    while at >= 0:
        starts.append(at + 1)
        at = text.find("\n", at + 1)
    found = []
    for line in run(["--find", "--json"], text.encode("utf-8")).splitlines():
        answer = _snake(json.loads(line))
        index = starts[answer.pop("line") - 1] + answer.pop("column") - 1
        assert text[index:index + len(answer["query"])] == answer["query"], answer
        found.append({"index": index, "length": len(answer["query"]), **answer})
    return found


@functools.cache
def plates(count: int) -> tuple[str, ...]:
    """The command line's benchmark list of plates of every kind: its first COUNT lines."""
    out = subprocess.run([os.environ["TAVELNOR_PLATES"], str(count), "--kinds"], capture_output=True, check=True)
    return tuple(out.stdout.decode("utf-8").splitlines())


def bench_text(size: int, every: int) -> str:
    """The command line's benchmark text, SIZE bytes with a plate every EVERY lines."""
    out = subprocess.run([os.environ["TAVELNOR_TEXT"], str(size), str(every)], capture_output=True, check=True)
    return out.stdout.decode("utf-8")


def with_nulls(values, every: int) -> list:
    """The values with a None after every EVERY-th one."""
    out = []
    for i, value in enumerate(values):
        out.append(value)
        if i % every == every - 1:
            out.append(None)
    return out


# read_plates' answer to a null: a row of nulls (its chunks are record batches too, whose rows are
# never null themselves).
NULL_ROW = dict.fromkeys(FIELDS)


def expected_rows(values) -> list[dict]:
    """--json's answer for each value, a row of nulls for None."""
    answers = iter(read_json([v for v in values if v is not None]))
    return [NULL_ROW if v is None else next(answers) for v in values]


def first_difference(got, expected, what: str = "row"):
    """The first row that differs, shown with its index, or None: one readable failure instead of
    a million-row diff."""
    if len(got) != len(expected):
        return f"{len(got)} rows, expected {len(expected)}"
    for i, (g, e) in enumerate(zip(got, expected)):
        if g != e:
            return f"{what} {i}: got {g!r}, expected {e!r}"
    return None

