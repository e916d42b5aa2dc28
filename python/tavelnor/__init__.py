"""Where a mainland-China vehicle plate was issued, its kind and what is wrong with it.

The lookups of the Tavelnor project (its table of plate prefixes and its rules for every kind of
plate) for Python: one text at a time (read_plate, describe_plate, find_plates, lookup_plate,
lookup_place, format_plate, as_typed, plate_characters), each answering as the command line
``tavelnor-lookup`` does, and whole columns (read_plates, find_plates_in) as Arrow columns through
the Arrow PyCapsule interface, for pyarrow, Polars, DuckDB and Spark.
"""

import typing as _typing

from ._tavelnor import (
    FoundPlate,
    PlateColumn,
    PlateReading,
    Typing,
    __version__,
    as_typed,
    describe_plate,
    find_plates,
    find_plates_in,
    format_plate,
    lookup_place,
    lookup_plate,
    plate_characters,
    read_plate,
    read_plates,
)

Kind = _typing.Literal[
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
Problem = _typing.Literal[
    "not-a-plate",
    "too-short",
    "too-long",
    "letter-o-or-i",
    "too-many-letters",
    "hk-macau-outside-yue-z",
    "unknown-shape",
    "not-utf-8",
]
Size = _typing.Literal["small", "large"]
State = _typing.Literal["whole", "partial", "impossible"]

__all__ = [
    "FoundPlate",
    "Kind",
    "PlateColumn",
    "PlateReading",
    "Problem",
    "Size",
    "State",
    "Typing",
    "__version__",
    "as_typed",
    "describe_plate",
    "find_plates",
    "find_plates_in",
    "format_plate",
    "lookup_place",
    "lookup_plate",
    "plate_characters",
    "read_plate",
    "read_plates",
]
