"""read_plates and find_plates_in: every kind of column they take (a list with None, pyarrow's
three string types, tables, slices, dictionaries, invalid UTF-8), the Arrow stream they give
(fields, fixed dictionaries, chunks, the plain form), what they refuse, and the GIL let go while
they read."""

import ctypes
import threading
import time

import pyarrow as pa
import pytest

import tavelnor

GUANGDONG_B = ["粤B广东省（粤）深圳市"]
NULL_ROW = dict.fromkeys(
    ["query", "kind", "valid", "problem", "province", "province_name", "lines", "size", "electric"]
)


def row(query, kind, problem, province, name, lines, size=None, electric=None):
    return {
        "query": query,
        "kind": kind,
        "valid": problem is None,
        "problem": problem,
        "province": province,
        "province_name": name,
        "lines": lines,
        "size": size,
        "electric": electric,
    }


TEXTS = ["粤B12345", None, "京", "hello", "粤BD12345", "刚才那辆粤BD12345的车又来了", ""]
ROWS = [
    row("粤B12345", "ordinary", None, "粤", "广东省", GUANGDONG_B),
    NULL_ROW,
    row("京", None, "too-short", "京", "北京市", [f"京{c}北京市（京）北京市" for c in "ABCDEFGHJKLMY"]),
    row("hello", None, "not-a-plate", None, None, []),
    row("粤BD12345", "new-energy", None, "粤", "广东省", GUANGDONG_B, "small", True),
    row("刚才那辆粤BD12345的车又来了", None, "not-a-plate", None, None, []),
    row("", None, "not-a-plate", None, None, []),
]


def batches(column, schema=None):
    chunks = list(pa.RecordBatchReader.from_stream(column, schema=schema))
    for chunk in chunks:
        chunk.validate(full=True)
    return chunks


def rows(column):
    table = pa.RecordBatchReader.from_stream(column).read_all()
    table.validate(full=True)
    return table.to_pylist()


def test_a_list_with_none_gives_a_row_for_each_and_a_row_of_nulls_for_none():
    assert rows(tavelnor.read_plates(TEXTS)) == ROWS
    assert rows(tavelnor.read_plates(iter(TEXTS))) == ROWS
    assert rows(tavelnor.read_plates(tuple(TEXTS))) == ROWS


@pytest.mark.parametrize("type_", [pa.string(), pa.large_string(), pa.string_view()], ids=str)
def test_each_arrow_string_type_is_read(type_):
    array = pa.array(TEXTS, type_)
    assert rows(tavelnor.read_plates(array)) == ROWS
    assert rows(tavelnor.read_plates(array, dictionary=False)) == ROWS
    assert rows(tavelnor.read_plates(array.slice(2, 3))) == ROWS[2:5]
    # Chunks made apart, each with buffers of its own.
    assert rows(tavelnor.read_plates(pa.chunked_array([pa.array(TEXTS[:3], type_), pa.array(TEXTS[3:], type_)]))) == ROWS
    assert rows(tavelnor.read_plates(pa.table({"plate": array}))) == ROWS
    assert rows(tavelnor.read_plates(pa.record_batch({"plate": array}).slice(1))) == ROWS[1:]
    assert rows(tavelnor.read_plates(array.dictionary_encode())) == ROWS


def test_a_column_of_views_gets_its_texts_back_as_views():
    # Polars hands its strings over as views, and takes views back without a copy.
    views = pa.array(TEXTS, pa.string_view())
    [chunk] = batches(tavelnor.read_plates(views))
    assert chunk.schema.field("query").type == pa.string_view()
    assert chunk.schema.field("kind").type == pa.dictionary(pa.int8(), pa.string_view())
    assert chunk.schema.field("lines").type == pa.large_list(pa.string_view())
    [plain] = batches(tavelnor.read_plates(views, dictionary=False))
    assert plain.schema.field("province_name").type == pa.string_view()
    [found] = batches(tavelnor.find_plates_in(views))
    assert found.schema.field("plate").type == pa.string_view()
    for other in (pa.array(TEXTS), pa.array(TEXTS, pa.large_string()), TEXTS):
        [chunk] = batches(tavelnor.read_plates(other))
        assert chunk.schema.field("query").type == pa.string()
        assert chunk.schema.field("lines").type == pa.list_(pa.string())


def test_an_array_handed_over_as_an_array_alone_is_read():
    class ArrayOnly:
        def __init__(self, array):
            self.array = array

        def __arrow_c_array__(self, requested_schema=None):
            return self.array.__arrow_c_array__(requested_schema)

    assert rows(tavelnor.read_plates(ArrayOnly(pa.array(TEXTS)))) == ROWS
    assert rows(tavelnor.read_plates(ArrayOnly(pa.record_batch({"p": pa.array(TEXTS)})))) == ROWS


def test_a_column_of_nulls_gives_rows_of_nulls():
    assert rows(tavelnor.read_plates(pa.array([None, None]))) == [NULL_ROW, NULL_ROW]
    assert rows(tavelnor.read_plates([])) == []
    assert rows(tavelnor.read_plates(pa.array([], pa.string()))) == []


NOT_UTF8 = row("\ufffd\ufffd粤B12345", None, "not-utf-8", None, None, [])


@pytest.mark.parametrize(
    "binary, text",
    [(pa.binary(), pa.string()), (pa.large_binary(), pa.large_string()), (pa.binary_view(), pa.string_view())],
    ids=str,
)
def test_bytes_that_are_not_utf8_get_not_utf8(binary, text):
    # Bytes taken for text without a check, as a producer may hand them over.
    array = pa.array([b"\xff\xfe" + "粤B12345".encode(), "粤B12345".encode(), b"\xed\xa0\x80", None], binary).view(text)
    assert rows(tavelnor.read_plates(array)) == [
        NOT_UTF8,
        row("粤B12345", "ordinary", None, "粤", "广东省", GUANGDONG_B),
        row("\ufffd\ufffd\ufffd", None, "not-utf-8", None, None, []),  # an encoded surrogate
        NULL_ROW,
    ]
    # The finder reads past a bad sequence as one character that holds no plate.
    found = rows(tavelnor.find_plates_in(array))
    assert [(f["row"], f["index"], f["query"]) for f in found] == [(0, 2, "粤B12345"), (1, 0, "粤B12345")]


def test_lone_surrogates_in_a_str_are_characters_and_show_as_replacement_characters():
    assert rows(tavelnor.read_plates(["粤B1234\ud83d\ude00", "\ud800"])) == [
        row("粤B1234\ufffd\ufffd", None, "too-long", "粤", "广东省", GUANGDONG_B),
        row("\ufffd", None, "not-a-plate", None, None, []),
    ]


KINDS = [
    "ordinary",
    "new-energy",
    "coach",
    "trailer",
    "police",
    "temporary",
    "hk-macau",
    "consulate",
    "embassy",
    "emergency",
    "armed-police",
    "civil-aviation",
    "military",
]
PROBLEMS = [
    "not-a-plate",
    "too-short",
    "too-long",
    "letter-o-or-i",
    "too-many-letters",
    "hk-macau-outside-yue-z",
    "unknown-shape",
    "not-utf-8",
]
ABBREVIATIONS = list("京沪津冀晋蒙辽吉黑苏浙皖闽赣鲁豫鄂湘粤桂琼渝川贵云藏陕甘青宁新")


def test_chunks_are_bounded_and_their_dictionaries_fixed():
    # Plates of the last kinds come only in the second chunk, the first kinds only in the first.
    texts = ["粤B12345"] * 70000 + ["VA12345", "民航B9016", "粤B1O345", "沪AF·12345"]
    texts[0] = "京A12345"
    for values in (texts, pa.array(texts)):
        chunks = batches(tavelnor.read_plates(values))
        assert [len(c) for c in chunks] == [65536, 70004 - 65536]
        for chunk in chunks:
            assert chunk.schema.field("kind").type == pa.dictionary(pa.int8(), pa.string())
            assert chunk.column("kind").dictionary.to_pylist() == KINDS
            assert chunk.column("problem").dictionary.to_pylist() == PROBLEMS
            assert chunk.column("province").dictionary.to_pylist() == ABBREVIATIONS
            assert chunk.column("province_name").dictionary.to_pylist()[:3] == ["北京市", "上海市", "天津市"]
            assert chunk.column("size").dictionary.to_pylist() == ["small", "large"]
        first, second = (c.column("kind") for c in chunks)
        assert first.indices[:2].to_pylist() == [0, 0]
        assert second.indices[-4:].to_pylist() == [12, 11, None, 1]
        assert chunks[1].column("problem").indices[-2].as_py() == 3
        assert chunks[0].column("province").indices[:2].to_pylist() == [0, 18]


PLAIN = pa.schema(
    [
        ("query", pa.string()),
        ("kind", pa.string()),
        ("valid", pa.bool_()),
        ("problem", pa.string()),
        ("province", pa.string()),
        ("province_name", pa.string()),
        ("lines", pa.list_(pa.string())),
        ("size", pa.string()),
        ("electric", pa.bool_()),
    ]
)


def test_rows_read_on_several_threads_are_the_rows_read_on_one():
    texts = [TEXTS[i % 7] if TEXTS[i % 7] is None or i % 3 else TEXTS[i % 7] + str(i % 10) for i in range(30000)]
    for values in (texts, pa.array(texts), pa.array(texts, pa.string_view())):
        one = rows(tavelnor.read_plates(values, threads=1))
        assert rows(tavelnor.read_plates(values, threads=3)) == one
        assert one[21:23] == [row("粤B123451", None, "too-long", "粤", "广东省", GUANGDONG_B), NULL_ROW]
    with pytest.raises(ValueError, match="read_plates: threads must be from 1 to 1024"):
        tavelnor.read_plates(texts, threads=0)
    with pytest.raises(TypeError, match="find_plates_in: threads must be an int or None"):
        tavelnor.find_plates_in(texts, threads=1.5)


def test_the_plain_form_has_strings_where_dictionaries_were():
    plain = tavelnor.read_plates(TEXTS, dictionary=False)
    assert plain.dictionary is False
    [chunk] = batches(plain)
    assert chunk.schema == PLAIN
    assert chunk.to_pylist() == ROWS
    # A consumer may ask for it through the interface's requested schema.
    [asked] = batches(tavelnor.read_plates(TEXTS), schema=PLAIN)
    assert asked.schema == PLAIN
    assert asked.to_pylist() == ROWS


def test_the_schema_is_given_without_reading():
    assert pa.schema(tavelnor.read_plates(TEXTS, dictionary=False)) == PLAIN
    schema = pa.schema(tavelnor.find_plates_in(TEXTS))
    assert schema.names == ["row", "index", "length", "plate"] + PLAIN.names
    assert schema.field("row").type == pa.int64() and not schema.field("row").nullable


def test_each_consumer_reads_the_column_again():
    column = tavelnor.read_plates(pa.array(TEXTS))
    assert rows(column) == ROWS
    assert rows(column) == ROWS
    listed = tavelnor.read_plates(TEXTS)
    assert rows(listed) == rows(listed) == ROWS


def test_find_plates_in_gives_a_row_for_each_plate_with_the_row_it_came_from():
    texts = ["看到粤B·D12345了", None, "", "没有车", "京A12345和😀沪A12345、WJ粤1006X"]
    expected = [
        (0, 2, 9, "粤BD12345", "粤B·D12345", "new-energy", "粤", GUANGDONG_B, "small", True),
        (4, 0, 7, "京A12345", "京A12345", "ordinary", "京", ["京A北京市（京）北京市"], None, None),
        (4, 9, 7, "沪A12345", "沪A12345", "ordinary", "沪", ["沪A上海市（沪）上海市"], None, None),
        (4, 17, 8, "WJ粤1006X", "WJ粤1006X", "armed-police", "粤", [], None, None),
    ]
    for values in (texts, pa.array(texts), pa.array(texts, pa.string_view())):
        found = rows(tavelnor.find_plates_in(values))
        assert [
            (f["row"], f["index"], f["length"], f["plate"], f["query"], f["kind"], f["province"], f["lines"],
             f["size"], f["electric"])
            for f in found
        ] == expected
        assert all(f["valid"] is True and f["problem"] is None for f in found)


def test_a_text_with_more_plates_than_a_chunk_holds_goes_on_in_the_next():
    text = "粤B12345，" * 70000
    for values in (["京A12345", text], pa.array(["京A12345", text], pa.large_string())):
        chunks = batches(tavelnor.find_plates_in(values))
        assert len(chunks) >= 2 and all(len(c) <= 65536 + 8192 for c in chunks)
        found = pa.Table.from_batches(chunks)
        assert found.num_rows == 70001
        assert found.column("row").to_pylist() == [0] + [1] * 70000
        assert found.column("index").to_pylist() == [0] + list(range(0, 8 * 70000, 8))


def test_a_text_of_ten_megabytes_in_a_column():
    text = "的" * 5_000_000 + "粤B12345" + "的" * 5_000_000
    [read] = rows(tavelnor.read_plates([text, "粤B12345"]))[:1]
    assert (read["query"] == text, read["valid"], read["province"]) == (True, False, None)
    found = rows(tavelnor.find_plates_in(pa.array([text])))
    assert [(f["row"], f["index"]) for f in found] == [(0, 5_000_000)]


@pytest.mark.parametrize("function", [tavelnor.read_plates, tavelnor.find_plates_in], ids=lambda f: f.__name__)
def test_what_is_no_column_of_text_is_a_type_error(function):
    name = function.__name__
    for value, message in [
        (["粤B12345", None, 12345], f"{name}: row 2 is int, not a str or None"),
        ([b"\xe7\xb2\xa4B12345"], f"{name}: row 0 is bytes, not a str or None"),
        ("粤B12345", f"{name}: the column must be an Arrow array or stream, or an iterable of str and None, not one str"),
        (b"12345", f"{name}: the column must be an Arrow array or stream, or an iterable of str and None, not one bytes"),
        (12345, f"{name}: the column must be an Arrow array or stream, or an iterable of str and None, not int"),
        (pa.array([1, 2]), f"{name}: the column must hold text (Arrow utf8, large_utf8 or utf8_view), not Arrow type 'l'"),
        (
            pa.table({"a": ["粤B12345"], "b": ["京A12345"]}),
            f"{name}: the column must hold text (Arrow utf8, large_utf8 or utf8_view), not a table of 2 columns, not one",
        ),
    ]:
        with pytest.raises(TypeError) as raised:
            function(value)
        assert str(raised.value) == message


def test_a_list_changed_after_its_check_fails_as_it_is_read():
    texts = ["粤B12345", "京A12345"]
    column = tavelnor.read_plates(texts)
    texts[1] = 12345
    with pytest.raises(OSError, match="row 1 is int, not a str or None"):
        rows(column)


class ArrowArray(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int64) for name in ("length", "null_count", "offset", "n_buffers", "n_children")] + [
        (name, ctypes.c_void_p) for name in ("buffers", "children", "dictionary", "release", "private_data")
    ]


class ArrowArrayStream(ctypes.Structure):
    _fields_ = [(name, ctypes.c_void_p) for name in ("get_schema", "get_next", "get_last_error", "release", "private_data")]


def test_the_gil_is_let_go_while_a_chunk_is_read():
    # get_next is called the way a consumer holding the GIL calls it (PYFUNCTYPE keeps the GIL
    # over the call). Another thread notes the time as often as it can run: held over the call,
    # the GIL would let it run only at the call's very ends.
    column = tavelnor.find_plates_in(["的" * 1000 + "粤B12345"] * 65536)
    capsule = column.__arrow_c_stream__()
    get_pointer = ctypes.pythonapi.PyCapsule_GetPointer
    get_pointer.restype = ctypes.c_void_p
    get_pointer.argtypes = [ctypes.py_object, ctypes.c_char_p]
    address = get_pointer(capsule, b"arrow_array_stream")
    stream = ArrowArrayStream.from_address(address)
    get_next = ctypes.PYFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(ArrowArray))(stream.get_next)
    chunk = ArrowArray()

    times = []
    stop = threading.Event()

    def note():
        while not stop.is_set():
            times.append(time.perf_counter())
            time.sleep(0.0002)  # lets the GIL go, and waits for it again

    noter = threading.Thread(target=note)
    noter.start()
    try:
        start = time.perf_counter()
        status = get_next(address, ctypes.byref(chunk))
        end = time.perf_counter()
    finally:
        stop.set()
        noter.join()
    assert status == 0 and chunk.length == 65536
    ctypes.PYFUNCTYPE(None, ctypes.POINTER(ArrowArray))(chunk.release)(ctypes.byref(chunk))
    assert end - start > 0.1
    assert any(start + 0.03 < t < end - 0.03 for t in times)
