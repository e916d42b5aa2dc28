#include "Records.h"

#if PY_VERSION_HEX < 0x030C0000
#include <structmember.h>
#define Py_T_OBJECT_EX T_OBJECT_EX
#define Py_READONLY READONLY
#endif

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace tavelnor {

namespace {

// What a field may hold; the constructor checks it, so that a record made by hand is one the
// package could have made (and holds nothing a reference cycle could run through).
enum class Holds { Str, StrOrNone, Bool, BoolOrNone, Int, IntOrNone, StrTuple, IntTuple };

struct FieldSpec
{
    const char *name; // the attribute
    const char *key;  // to_dict()'s key: the command line's JSON key
    Holds holds;
    const char *doc;
};

constexpr std::array<FieldSpec, reading::Count> kReadingFields{{
    {"query", "query", Holds::Str, "The text as given."},
    {"kind", "kind", Holds::StrOrNone, "The plate's kind (ordinary, new-energy, ...); None unless valid."},
    {"valid", "valid", Holds::Bool, "Whether the text is a whole plate of a known kind."},
    {"problem", "problem", Holds::StrOrNone, "What is wrong (too-short, ...); None when valid."},
    {"province", "province", Holds::StrOrNone, "The province's abbreviation (粤), or None."},
    {"province_name", "provinceName", Holds::StrOrNone, "The province's name (广东省), or None."},
    {"lines", "lines", Holds::StrTuple, "The region lines of the table, in its order."},
    {"size", "size", Holds::StrOrNone, "A new-energy plate's size: small or large; else None."},
    {"electric", "electric", Holds::BoolOrNone, "Whether a new-energy plate is pure electric; else None."},
}};

// A found plate: where it stands and the plate folded, then its reading.
constexpr std::array<FieldSpec, found::Count> kFoundFields = [] {
    constexpr FieldSpec kPlace[] = {
        {"index", "index", Holds::Int, "Where the plate starts in the text (a str index)."},
        {"length", "length", Holds::Int, "How many characters of the text it takes, separators included."},
        {"plate", "plate", Holds::Str, "The plate folded: upper case, half width, no separators."},
    };
    std::array<FieldSpec, found::Count> fields{};
    std::size_t i = 0;
    for (const FieldSpec &f : kPlace)
        fields[i++] = f;
    for (const FieldSpec &f : kReadingFields)
        fields[i++] = f;
    return fields;
}();

constexpr std::array<FieldSpec, typed::Count> kTypingFields{{
    {"state", "state", Holds::Str, "whole, partial or impossible."},
    {"next", "next", Holds::Str, "Every character that may come next, folded."},
    {"lengths", "lengths", Holds::IntTuple, "The lengths the plate can still reach."},
    {"kind", "kind", Holds::StrOrNone, "A whole plate's kind; else None."},
    {"from_", "from", Holds::IntOrNone, "Where an impossible text goes wrong (a str index); else None."},
    {"problem", "problem", Holds::StrOrNone, "Why it is impossible there; else None."},
}};

struct RecordType
{
    const char *name; // qualified: tavelnor.PlateReading
    const char *shortName;
    const char *doc;
    const FieldSpec *fields;
    std::size_t count;
    PyTypeObject *type = nullptr;
    std::vector<PyObject *> keys; // interned to_dict() keys
};

RecordType g_types[] = {
    {"tavelnor.PlateReading",
     "PlateReading",
     "PlateReading(query, kind, valid, problem, province, province_name, lines, size, electric)\n--\n\n"
     "A text read as a whole plate, as read_plate() answers it: the fields of the command line's "
     "--json object.",
     kReadingFields.data(),
     kReadingFields.size(),
     nullptr,
     {}},
    {"tavelnor.FoundPlate",
     "FoundPlate",
     "FoundPlate(index, length, plate, query, kind, valid, problem, province, province_name, lines, "
     "size, electric)\n--\n\n"
     "A plate found in a text by find_plates(): where it stands, the plate folded, and its reading "
     "(query is the plate as it stands in the text).",
     kFoundFields.data(),
     kFoundFields.size(),
     nullptr,
     {}},
    {"tavelnor.Typing",
     "Typing",
     "Typing(state, next, lengths, kind, from_, problem)\n--\n\n"
     "A plate as it is being typed, as as_typed() answers it.",
     kTypingFields.data(),
     kTypingFields.size(),
     nullptr,
     {}},
};

// The fields follow the object's header.
constexpr std::size_t kFieldsAt = sizeof(PyObject);

PyObject **fieldsOf(PyObject *self) noexcept
{
    return reinterpret_cast<PyObject **>(reinterpret_cast<char *>(self) + kFieldsAt);
}

const RecordType &recordOf(PyObject *self) noexcept
{
    for (const RecordType &t : g_types) {
        if (Py_TYPE(self) == t.type)
            return t;
    }
    return g_types[0]; // not reached: only the three types have these slots
}

void deallocRecord(PyObject *self)
{
    PyTypeObject *type = Py_TYPE(self);
    const RecordType &t = recordOf(self);
    PyObject **fields = fieldsOf(self);
    for (std::size_t i = 0; i < t.count; ++i)
        Py_XDECREF(fields[i]);
    type->tp_free(self);
    Py_DECREF(type);
}

bool holdsOk(Holds holds, PyObject *value)
{
    switch (holds) {
    case Holds::Str:
        return PyUnicode_Check(value);
    case Holds::StrOrNone:
        return value == Py_None || PyUnicode_Check(value);
    case Holds::Bool:
        return PyBool_Check(value);
    case Holds::BoolOrNone:
        return value == Py_None || PyBool_Check(value);
    case Holds::Int:
        return PyLong_Check(value) && !PyBool_Check(value);
    case Holds::IntOrNone:
        return value == Py_None || (PyLong_Check(value) && !PyBool_Check(value));
    case Holds::StrTuple:
    case Holds::IntTuple:
        break;
    }
    return false;
}

const char *expected(Holds holds)
{
    switch (holds) {
    case Holds::Str:
        return "a str";
    case Holds::StrOrNone:
        return "a str or None";
    case Holds::Bool:
        return "a bool";
    case Holds::BoolOrNone:
        return "a bool or None";
    case Holds::Int:
        return "an int";
    case Holds::IntOrNone:
        return "an int or None";
    case Holds::StrTuple:
        return "a sequence of str";
    case Holds::IntTuple:
        break;
    }
    return "a sequence of int";
}

// The value as the field keeps it (a new reference), or null with a TypeError.
PyObject *checked(const RecordType &t, const FieldSpec &field, PyObject *value)
{
    if (field.holds == Holds::StrTuple || field.holds == Holds::IntTuple) {
        if (!PyUnicode_Check(value) && !PyBytes_Check(value)) {
            if (PyObject *tuple = PySequence_Tuple(value)) {
                bool ok = true;
                for (Py_ssize_t i = 0; ok && i < PyTuple_GET_SIZE(tuple); ++i) {
                    PyObject *item = PyTuple_GET_ITEM(tuple, i);
                    ok = field.holds == Holds::StrTuple ? PyUnicode_Check(item)
                                                        : PyLong_Check(item) && !PyBool_Check(item);
                }
                if (ok)
                    return tuple;
                Py_DECREF(tuple);
            } else {
                PyErr_Clear();
            }
        }
    } else if (holdsOk(field.holds, value)) {
        Py_INCREF(value);
        return value;
    }
    PyErr_Format(PyExc_TypeError, "%s: %s must be %s, not %.200s", t.shortName, field.name,
                 expected(field.holds), Py_TYPE(value)->tp_name);
    return nullptr;
}

PyObject *allocate(const RecordType &t)
{
    auto *self = static_cast<PyObject *>(PyObject_Malloc(kFieldsAt + t.count * sizeof(PyObject *)));
    if (!self)
        return PyErr_NoMemory();
    PyObject_Init(self, t.type);
    std::memset(fieldsOf(self), 0, t.count * sizeof(PyObject *));
    return self;
}

PyObject *newFromArguments(PyTypeObject *type, PyObject *args, PyObject *kwargs)
{
    const RecordType *found = nullptr;
    for (const RecordType &t : g_types) {
        if (type == t.type)
            found = &t;
    }
    if (!found) {
        PyErr_SetString(PyExc_TypeError, "not a type of tavelnor's");
        return nullptr;
    }
    const RecordType &t = *found;
    std::array<PyObject *, found::Count> given{}; // borrowed; the largest record's count
    const Py_ssize_t positional = PyTuple_GET_SIZE(args);
    if (std::size_t(positional) > t.count) {
        PyErr_Format(PyExc_TypeError, "%s takes %zu fields, not %zd", t.shortName, t.count, positional);
        return nullptr;
    }
    for (Py_ssize_t i = 0; i < positional; ++i)
        given[std::size_t(i)] = PyTuple_GET_ITEM(args, i);
    if (kwargs) {
        Py_ssize_t at = 0;
        PyObject *key, *value;
        while (PyDict_Next(kwargs, &at, &key, &value)) {
            std::size_t i = 0;
            while (i < t.count &&
                   !(PyUnicode_Check(key) && PyUnicode_CompareWithASCIIString(key, t.fields[i].name) == 0))
                ++i;
            if (i == t.count) {
                PyErr_Format(PyExc_TypeError, "%s has no field %R", t.shortName, key);
                return nullptr;
            }
            if (given[i]) {
                PyErr_Format(PyExc_TypeError, "%s: %s given twice", t.shortName, t.fields[i].name);
                return nullptr;
            }
            given[i] = value;
        }
    }
    PyObject *self = allocate(t);
    if (!self)
        return nullptr;
    PyObject **fields = fieldsOf(self);
    for (std::size_t i = 0; i < t.count; ++i) {
        if (!given[i]) {
            PyErr_Format(PyExc_TypeError, "%s: %s is missing", t.shortName, t.fields[i].name);
            Py_DECREF(self);
            return nullptr;
        }
        fields[i] = checked(t, t.fields[i], given[i]);
        if (!fields[i]) {
            Py_DECREF(self);
            return nullptr;
        }
    }
    return self;
}

PyObject *reprRecord(PyObject *self)
{
    const RecordType &t = recordOf(self);
    PyObject **fields = fieldsOf(self);
    PyObject *parts = PyList_New(0);
    if (!parts)
        return nullptr;
    for (std::size_t i = 0; i < t.count; ++i) {
        PyObject *part = PyUnicode_FromFormat("%s=%R", t.fields[i].name, fields[i]);
        if (!part || PyList_Append(parts, part) < 0) {
            Py_XDECREF(part);
            Py_DECREF(parts);
            return nullptr;
        }
        Py_DECREF(part);
    }
    PyObject *separator = PyUnicode_FromString(", ");
    PyObject *joined = separator ? PyUnicode_Join(separator, parts) : nullptr;
    Py_XDECREF(separator);
    Py_DECREF(parts);
    if (!joined)
        return nullptr;
    PyObject *repr = PyUnicode_FromFormat("%s(%U)", t.shortName, joined);
    Py_DECREF(joined);
    return repr;
}

PyObject *compareRecords(PyObject *self, PyObject *other, int op)
{
    if (Py_TYPE(other) != Py_TYPE(self) || (op != Py_EQ && op != Py_NE))
        Py_RETURN_NOTIMPLEMENTED;
    const RecordType &t = recordOf(self);
    PyObject **a = fieldsOf(self);
    PyObject **b = fieldsOf(other);
    bool equal = true;
    for (std::size_t i = 0; equal && i < t.count; ++i) {
        const int same = PyObject_RichCompareBool(a[i], b[i], Py_EQ);
        if (same < 0)
            return nullptr;
        equal = same == 1;
    }
    return PyBool_FromLong(equal == (op == Py_EQ));
}

// A tuple's hash of the fields (CPython's xxHash-based mixing), so that records equal in every
// field hash alike.
Py_hash_t hashRecord(PyObject *self)
{
#if SIZEOF_PY_UHASH_T > 4
    constexpr Py_uhash_t kPrime1 = 11400714785074694791ULL, kPrime2 = 14029467366897019727ULL,
                         kPrime5 = 2870177450012600261ULL;
    const auto rotate = [](Py_uhash_t x) { return (x << 31) | (x >> 33); };
#else
    constexpr Py_uhash_t kPrime1 = 2654435761UL, kPrime2 = 2246822519UL, kPrime5 = 374761393UL;
    const auto rotate = [](Py_uhash_t x) { return (x << 13) | (x >> 19); };
#endif
    const RecordType &t = recordOf(self);
    PyObject **fields = fieldsOf(self);
    Py_uhash_t acc = kPrime5;
    for (std::size_t i = 0; i < t.count; ++i) {
        const Py_hash_t lane = PyObject_Hash(fields[i]);
        if (lane == -1)
            return -1;
        acc += Py_uhash_t(lane) * kPrime2;
        acc = rotate(acc);
        acc *= kPrime1;
    }
    acc += Py_uhash_t(t.count) ^ (kPrime5 ^ 3527539UL);
    return acc == Py_uhash_t(-1) ? 1546275796 : Py_hash_t(acc);
}

PyObject *toDict(PyObject *self, PyObject *)
{
    const RecordType &t = recordOf(self);
    PyObject **fields = fieldsOf(self);
    PyObject *dict = PyDict_New();
    if (!dict)
        return nullptr;
    for (std::size_t i = 0; i < t.count; ++i) {
        const bool list = t.fields[i].holds == Holds::StrTuple || t.fields[i].holds == Holds::IntTuple;
        PyObject *value = list ? PySequence_List(fields[i]) : (Py_INCREF(fields[i]), fields[i]);
        if (!value || PyDict_SetItem(dict, t.keys[i], value) < 0) {
            Py_XDECREF(value);
            Py_DECREF(dict);
            return nullptr;
        }
        Py_DECREF(value);
    }
    return dict;
}

PyObject *reduceRecord(PyObject *self, PyObject *)
{
    const RecordType &t = recordOf(self);
    PyObject **fields = fieldsOf(self);
    PyObject *args = PyTuple_New(Py_ssize_t(t.count));
    if (!args)
        return nullptr;
    for (std::size_t i = 0; i < t.count; ++i) {
        Py_INCREF(fields[i]);
        PyTuple_SET_ITEM(args, Py_ssize_t(i), fields[i]);
    }
    PyObject *reduced = PyTuple_Pack(2, reinterpret_cast<PyObject *>(Py_TYPE(self)), args);
    Py_DECREF(args);
    return reduced;
}

PyMethodDef kMethods[] = {
    {"to_dict", toDict, METH_NOARGS,
     "to_dict($self, /)\n--\n\nThe fields as a dict, keyed as the command line's JSON writes them (lists for "
     "tuples)."},
    {"__reduce__", reduceRecord, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

bool makeType(RecordType &t, PyObject *module)
{
    static std::vector<std::vector<PyMemberDef>> members; // the types keep pointers into them
    std::vector<PyMemberDef> &own = members.emplace_back();
    for (std::size_t i = 0; i < t.count; ++i)
        own.push_back({t.fields[i].name, Py_T_OBJECT_EX, Py_ssize_t(kFieldsAt + i * sizeof(PyObject *)),
                       Py_READONLY, t.fields[i].doc});
    own.push_back({nullptr, 0, 0, 0, nullptr});
    PyType_Slot slots[] = {
        {Py_tp_dealloc, reinterpret_cast<void *>(deallocRecord)},
        {Py_tp_repr, reinterpret_cast<void *>(reprRecord)},
        {Py_tp_hash, reinterpret_cast<void *>(hashRecord)},
        {Py_tp_richcompare, reinterpret_cast<void *>(compareRecords)},
        {Py_tp_new, reinterpret_cast<void *>(newFromArguments)},
        {Py_tp_members, own.data()},
        {Py_tp_methods, kMethods},
        {Py_tp_doc, const_cast<char *>(t.doc)},
        {0, nullptr},
    };
    unsigned flags = Py_TPFLAGS_DEFAULT;
#ifdef Py_TPFLAGS_IMMUTABLETYPE
    flags |= Py_TPFLAGS_IMMUTABLETYPE;
#endif
    PyType_Spec spec{t.name, int(kFieldsAt + t.count * sizeof(PyObject *)), 0, flags, slots};
    auto *type = reinterpret_cast<PyTypeObject *>(PyType_FromSpec(&spec));
    if (!type)
        return false;
    // match statements take the fields by position.
    PyObject *names = PyTuple_New(Py_ssize_t(t.count));
    if (!names)
        return false;
    for (std::size_t i = 0; i < t.count; ++i) {
        PyObject *name = PyUnicode_InternFromString(t.fields[i].name);
        PyObject *key = PyUnicode_InternFromString(t.fields[i].key);
        if (!name || !key)
            return false;
        PyTuple_SET_ITEM(names, Py_ssize_t(i), name);
        t.keys.push_back(key);
    }
    const int set = PyDict_SetItemString(type->tp_dict, "__match_args__", names);
    Py_DECREF(names);
    if (set < 0)
        return false;
    PyType_Modified(type);
    t.type = type;
    Py_INCREF(type); // one for the module, one kept here
    return PyModule_AddObject(module, t.shortName, reinterpret_cast<PyObject *>(type)) == 0;
}

} // namespace

bool addRecordTypes(PyObject *module)
{
    for (RecordType &t : g_types) {
        if (!makeType(t, module))
            return false;
    }
    return true;
}

PyObject *newRecord(Record record, PyObject *const *fields)
{
    const RecordType &t = g_types[std::size_t(record)];
    PyObject *self = allocate(t);
    if (!self) {
        for (std::size_t i = 0; i < t.count; ++i)
            Py_DECREF(fields[i]);
        return nullptr;
    }
    std::memcpy(fieldsOf(self), fields, t.count * sizeof(PyObject *));
    return self;
}

} // namespace tavelnor
