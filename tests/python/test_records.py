"""The answers' objects: frozen, compared and hashed by their fields, pickled (Spark ships them
between processes), shown, and made by hand only with fields the package could have given."""

import copy
import pickle

import pytest

import tavelnor

READING_FIELDS = ("query", "kind", "valid", "problem", "province", "province_name", "lines", "size", "electric")


def answers():
    return {
        "reading": tavelnor.read_plate("粤BD12345"),
        "invalid reading": tavelnor.read_plate("京"),
        "found plate": tavelnor.find_plates("看到粤B·D12345了")[0],
        "typing": tavelnor.as_typed("京A1234"),
        "impossible typing": tavelnor.as_typed("京AI"),
    }


@pytest.mark.parametrize("name", answers())
def test_equal_answers_are_equal_and_hash_alike(name):
    first, second = answers()[name], answers()[name]
    assert first is not second
    assert first == second and not first != second
    assert hash(first) == hash(second)
    assert len({first, second}) == 1


@pytest.mark.parametrize("name", answers())
def test_answers_survive_pickling_and_copying(name):
    answer = answers()[name]
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        again = pickle.loads(pickle.dumps(answer, protocol))
        assert type(again) is type(answer)
        assert again == answer and hash(again) == hash(answer)
    assert copy.copy(answer) == answer
    assert copy.deepcopy(answer) == answer


@pytest.mark.parametrize("name", answers())
def test_answers_are_frozen(name):
    answer = answers()[name]
    field = type(answer).__match_args__[0]
    with pytest.raises(AttributeError):
        setattr(answer, field, "x")
    with pytest.raises(AttributeError):
        answer.extra = 1
    with pytest.raises(AttributeError):
        del answer.kind
    with pytest.raises(TypeError):
        type("Mine", (type(answer),), {})


def test_answers_differing_in_one_field_are_unequal():
    a, b = tavelnor.read_plate("粤B12345"), tavelnor.read_plate("粤b12345")
    assert (a.kind, a.lines) == (b.kind, b.lines)
    assert a != b
    assert tavelnor.read_plate("粤B12345") != tavelnor.find_plates("粤B12345")[0]
    assert tavelnor.read_plate("粤B12345") != ("粤B12345",)
    assert (tavelnor.as_typed("京AI").from_, tavelnor.as_typed("京A·I").from_) == (2, 3)
    assert tavelnor.as_typed("京AI") != tavelnor.as_typed("京A·I")


def test_repr_shows_every_field():
    assert repr(tavelnor.read_plate("WJ粤1006X")) == (
        "PlateReading(query='WJ粤1006X', kind='armed-police', valid=True, problem=None, province='粤', "
        "province_name='广东省', lines=(), size=None, electric=None)"
    )
    assert repr(tavelnor.find_plates("京A12345")[0]) == (
        "FoundPlate(index=0, length=7, plate='京A12345', query='京A12345', kind='ordinary', valid=True, "
        "problem=None, province='京', province_name='北京市', lines=('京A北京市（京）北京市',), size=None, "
        "electric=None)"
    )
    assert repr(tavelnor.as_typed("粤B12345D")) == (
        "Typing(state='whole', next='', lengths=(8,), kind='new-energy', from_=None, problem=None)"
    )


def test_fields_match_by_position():
    match tavelnor.read_plate("粤BD12345"):
        case tavelnor.PlateReading(_, "new-energy", True, None, province, _, lines, size, electric):
            assert (province, lines, size, electric) == ("粤", ("粤B广东省（粤）深圳市",), "small", True)
        case _:
            pytest.fail("no match")
    assert tavelnor.PlateReading.__match_args__ == READING_FIELDS
    assert tavelnor.FoundPlate.__match_args__ == ("index", "length", "plate") + READING_FIELDS
    assert tavelnor.Typing.__match_args__ == ("state", "next", "lengths", "kind", "from_", "problem")


def test_to_dict_gives_new_lists():
    r = tavelnor.read_plate("粤B12345")
    d = r.to_dict()
    d["lines"].append("x")
    assert r.lines == ("粤B广东省（粤）深圳市",)
    assert tavelnor.read_plate("粤B12345").to_dict()["lines"] == ["粤B广东省（粤）深圳市"]


def test_readings_alike_share_their_lines():
    assert tavelnor.read_plate("粤B12345").lines is tavelnor.read_plate("粤B·54321").lines
    assert tavelnor.read_plate("粤B12345").lines is tavelnor.find_plates("看到粤BD12345")[0].lines


def test_a_record_made_by_hand_is_one_the_package_gives():
    made = tavelnor.PlateReading(
        query="粤B12345",
        kind="ordinary",
        valid=True,
        problem=None,
        province="粤",
        province_name="广东省",
        lines=["粤B广东省（粤）深圳市"],
        size=None,
        electric=None,
    )
    assert made == tavelnor.read_plate("粤B12345")
    assert made.lines == ("粤B广东省（粤）深圳市",)
    typed = tavelnor.Typing("impossible", "", [], None, 2, "letter-o-or-i")
    assert typed == tavelnor.as_typed("京AI")


BAD_FIELDS = {
    "query None": ({"query": None}, "PlateReading: query must be a str, not NoneType"),
    "valid an int": ({"valid": 1}, "PlateReading: valid must be a bool, not int"),
    "kind bytes": ({"kind": b"ordinary"}, "PlateReading: kind must be a str or None, not bytes"),
    "lines a str": ({"lines": "粤B"}, "PlateReading: lines must be a sequence of str, not str"),
    "lines of ints": ({"lines": [1]}, "PlateReading: lines must be a sequence of str, not list"),
    "electric a str": ({"electric": "yes"}, "PlateReading: electric must be a bool or None, not str"),
}


@pytest.mark.parametrize("name", BAD_FIELDS)
def test_a_record_refuses_fields_the_package_never_gives(name):
    fields = dict(zip(READING_FIELDS, ("粤B12345", "ordinary", True, None, "粤", "广东省", (), None, None)))
    change, message = BAD_FIELDS[name]
    fields.update(change)
    with pytest.raises(TypeError, match=f"^{message}$"):
        tavelnor.PlateReading(**fields)


def test_a_record_needs_each_field_once():
    with pytest.raises(TypeError, match="Typing: problem is missing"):
        tavelnor.Typing("whole", "", (), None, None)
    with pytest.raises(TypeError, match="Typing: state given twice"):
        tavelnor.Typing("whole", "", (), None, None, None, state="whole")
    with pytest.raises(TypeError, match="Typing has no field 'colour'"):
        tavelnor.Typing("whole", "", (), None, None, None, colour=1)
    with pytest.raises(TypeError, match="Typing takes 6 fields, not 7"):
        tavelnor.Typing("whole", "", (), None, None, None, None)
