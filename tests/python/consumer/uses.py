"""A user's program that calls every function of the package and uses each result as its type
says. mypy --strict checks it against the installed package's own stubs (test_consumer.py), and
it is run there too. The Literal sets are written out here, as the command line's manual names
them: a stub that widened a kind, a problem, a size or a state to str, or said Any, would fail
an assert_type below; a `# type: ignore` that turned unused would fail --strict too."""
import pickle
from typing import Literal, assert_type

import tavelnor
from tavelnor import FoundPlate, PlateReading, Typing

KindCode = Literal["ordinary", "new-energy", "coach", "trailer", "police", "temporary", "hk-macau", "consulate",
                   "embassy", "emergency", "armed-police", "civil-aviation", "military"]
ProblemCode = Literal["not-a-plate", "too-short", "too-long", "letter-o-or-i", "too-many-letters",
                      "hk-macau-outside-yue-z", "unknown-shape", "not-utf-8"]
SizeCode = Literal["small", "large"]
StateCode = Literal["whole", "partial", "impossible"]


def reading_fields(r: PlateReading | FoundPlate) -> str:
    assert_type(r.query, str)
    assert_type(r.kind, KindCode | None)
    assert_type(r.valid, bool)
    assert_type(r.problem, ProblemCode | None)
    assert_type(r.province, str | None)
    assert_type(r.province_name, str | None)
    assert_type(r.lines, tuple[str, ...])
    assert_type(r.size, SizeCode | None)
    assert_type(r.electric, bool | None)
    return f"{r.kind} {r.problem} {r.province_name} {' '.join(r.lines)} {r.size} {r.electric}"


r = tavelnor.read_plate("粤BD12345")
assert_type(r, PlateReading)
print(reading_fields(r))
d = r.to_dict()
print(d["provinceName"], r == pickle.loads(pickle.dumps(r)), hash(r) == hash(tavelnor.read_plate("粤BD12345")))

# The aliases the package exports are the sets written out above.
kind: tavelnor.Kind = "armed-police"
problem: tavelnor.Problem = "not-utf-8"
size: tavelnor.Size = "large"
state: tavelnor.State = "impossible"
assert_type(kind, KindCode)
assert_type(problem, ProblemCode)
assert_type(size, SizeCode)
assert_type(state, StateCode)

print(assert_type(tavelnor.describe_plate("WJ粤1006X"), str))

found = tavelnor.find_plates("今天在停车场看到粤B·D12345和京A12345")
assert_type(found, list[FoundPlate])
for p in found:
    assert_type(p.index, int)
    assert_type(p.length, int)
    assert_type(p.plate, str)
    print(p.index, p.length, p.plate, reading_fields(p))

lines = tavelnor.lookup_plate("粤B12345")
assert_type(lines, list[str] | None)
print(lines, tavelnor.lookup_plate("京Z"), tavelnor.lookup_plate("xyz"))
print(assert_type(tavelnor.lookup_place("青岛"), list[str]))
print(assert_type(tavelnor.format_plate("粤b 12345"), str | None), tavelnor.format_plate("xyz"))
print(len(assert_type(tavelnor.plate_characters(), str)) > 40)

t = tavelnor.as_typed("京AI")
assert_type(t, Typing)
assert_type(t.state, StateCode)
assert_type(t.next, str)
assert_type(t.lengths, tuple[int, ...])
assert_type(t.kind, KindCode | None)
assert_type(t.from_, int | None)
assert_type(t.problem, ProblemCode | None)
print(t.state, repr(t.next), t.lengths, t.kind, t.from_, t.problem)

# Whole columns: any iterable of str and None in, an Arrow stream out.
column = tavelnor.read_plates(["粤B12345", None, "WJ粤1006X"])
plain = tavelnor.read_plates(iter(["粤B12345"]), dictionary=False)
found_in = tavelnor.find_plates_in(["粤B12345和京A12345", None], dictionary=False)
for c in (column, plain, found_in):
    # A notebook shows a column by its repr.
    print(type(c.__arrow_c_stream__()).__name__, type(c.__arrow_c_schema__()).__name__, bool(assert_type(repr(c), str)))

print(assert_type(tavelnor.__version__, str))

# What the stubs refuse, and the package too when it runs: bytes for a text, a reading changed.


def bytes_for_a_text() -> None:
    tavelnor.read_plate(b"\xe7\xb2\xa4B12345")  # type: ignore[arg-type]


def a_reading_changed() -> None:
    r.kind = "ordinary"  # type: ignore[misc]


def a_flag_that_is_no_bool() -> None:
    tavelnor.read_plates(["粤B12345"], dictionary="no")  # type: ignore[arg-type]


for refused in (bytes_for_a_text, a_reading_changed):
    try:
        refused()
        print(refused.__name__, "accepted")
    except (TypeError, AttributeError) as e:
        print(refused.__name__, "refused:", type(e).__name__)
