from collections.abc import Iterable
from typing import Literal, Protocol, TypedDict

__version__: str

Kind = Literal[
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
Problem = Literal[
    "not-a-plate",
    "too-short",
    "too-long",
    "letter-o-or-i",
    "too-many-letters",
    "hk-macau-outside-yue-z",
    "unknown-shape",
    "not-utf-8",
]
Size = Literal["small", "large"]
State = Literal["whole", "partial", "impossible"]

class _PlateReadingDict(TypedDict):
    query: str
    kind: Kind | None
    valid: bool
    problem: Problem | None
    province: str | None
    provinceName: str | None
    lines: list[str]
    size: Size | None
    electric: bool | None

class _FoundPlateDict(_PlateReadingDict):
    index: int
    length: int
    plate: str

_TypingDict = TypedDict(
    "_TypingDict",
    {
        "state": State,
        "next": str,
        "lengths": list[int],
        "kind": Kind | None,
        "from": int | None,
        "problem": Problem | None,
    },
)

class PlateReading:
    """A text read as a whole plate: the fields of the command line's --json object."""

    __match_args__ = (
        "query",
        "kind",
        "valid",
        "problem",
        "province",
        "province_name",
        "lines",
        "size",
        "electric",
    )
    def __init__(
        self,
        query: str,
        kind: Kind | None,
        valid: bool,
        problem: Problem | None,
        province: str | None,
        province_name: str | None,
        lines: Iterable[str],
        size: Size | None,
        electric: bool | None,
    ) -> None: ...
    @property
    def query(self) -> str: ...
    @property
    def kind(self) -> Kind | None: ...
    @property
    def valid(self) -> bool: ...
    @property
    def problem(self) -> Problem | None: ...
    @property
    def province(self) -> str | None: ...
    @property
    def province_name(self) -> str | None: ...
    @property
    def lines(self) -> tuple[str, ...]: ...
    @property
    def size(self) -> Size | None: ...
    @property
    def electric(self) -> bool | None: ...
    def to_dict(self) -> _PlateReadingDict: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class FoundPlate:
    """A plate found in a text: where it stands (str indices), the plate folded, its reading."""

    __match_args__ = (
        "index",
        "length",
        "plate",
        "query",
        "kind",
        "valid",
        "problem",
        "province",
        "province_name",
        "lines",
        "size",
        "electric",
    )
    def __init__(
        self,
        index: int,
        length: int,
        plate: str,
        query: str,
        kind: Kind | None,
        valid: bool,
        problem: Problem | None,
        province: str | None,
        province_name: str | None,
        lines: Iterable[str],
        size: Size | None,
        electric: bool | None,
    ) -> None: ...
    @property
    def index(self) -> int: ...
    @property
    def length(self) -> int: ...
    @property
    def plate(self) -> str: ...
    @property
    def query(self) -> str: ...
    @property
    def kind(self) -> Kind | None: ...
    @property
    def valid(self) -> bool: ...
    @property
    def problem(self) -> Problem | None: ...
    @property
    def province(self) -> str | None: ...
    @property
    def province_name(self) -> str | None: ...
    @property
    def lines(self) -> tuple[str, ...]: ...
    @property
    def size(self) -> Size | None: ...
    @property
    def electric(self) -> bool | None: ...
    def to_dict(self) -> _FoundPlateDict: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class Typing:
    """A plate as it is being typed."""

    __match_args__ = ("state", "next", "lengths", "kind", "from_", "problem")
    def __init__(
        self,
        state: State,
        next: str,
        lengths: Iterable[int],
        kind: Kind | None,
        from_: int | None,
        problem: Problem | None,
    ) -> None: ...
    @property
    def state(self) -> State: ...
    @property
    def next(self) -> str: ...
    @property
    def lengths(self) -> tuple[int, ...]: ...
    @property
    def kind(self) -> Kind | None: ...
    @property
    def from_(self) -> int | None: ...
    @property
    def problem(self) -> Problem | None: ...
    def to_dict(self) -> _TypingDict: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class _ArrowStreamExportable(Protocol):
    def __arrow_c_stream__(self, requested_schema: object | None = None) -> object: ...

class _ArrowArrayExportable(Protocol):
    def __arrow_c_array__(self, requested_schema: object | None = None) -> tuple[object, object]: ...

_Column = _ArrowStreamExportable | _ArrowArrayExportable | Iterable[str | None]

class PlateColumn:
    """An Arrow column of struct rows, through the Arrow PyCapsule interface."""

    @property
    def dictionary(self) -> bool: ...
    def __arrow_c_stream__(self, requested_schema: object | None = None) -> object: ...
    def __arrow_c_schema__(self) -> object: ...

def read_plate(text: str, /) -> PlateReading: ...
def describe_plate(text: str, /) -> str: ...
def find_plates(text: str, /) -> list[FoundPlate]: ...
def lookup_plate(text: str, /) -> list[str] | None: ...
def lookup_place(text: str, /) -> list[str]: ...
def format_plate(text: str, /) -> str | None: ...
def as_typed(text: str, /) -> Typing: ...
def plate_characters() -> str: ...
def read_plates(values: _Column, *, dictionary: bool = True, threads: int | None = None) -> PlateColumn: ...
def find_plates_in(values: _Column, *, dictionary: bool = True, threads: int | None = None) -> PlateColumn: ...
