#pragma once

// The package's answers as frozen Python objects: PlateReading (read_plate), FoundPlate
// (find_plates) and Typing (as_typed). Each is a C type with one slot an attribute, so that a
// reading is made without running any Python and its attributes read as fast as a tuple's:
// read_plate is called once a row in user functions over millions of rows. Each has repr,
// equality and hashing by its fields, pickling (Spark ships them between processes), to_dict()
// and a constructor taking its fields, checked.
#include <Python.h>

#include <cstddef>

namespace tavelnor {

enum class Record { Reading, Found, Typing };

// The fields of each, in order.
namespace reading {
enum Field { Query, Kind, Valid, Problem, Province, ProvinceName, Lines, Size, Electric, Count };
}
namespace found {
enum Field {
    Index,
    Length,
    Plate,
    Query,
    Kind,
    Valid,
    Problem,
    Province,
    ProvinceName,
    Lines,
    Size,
    Electric,
    Count
};
}
namespace typed {
enum Field { State, Next, Lengths, Kind, From, Problem, Count };
}

// Makes the three types and adds them to the module; false with a Python error set.
bool addRecordTypes(PyObject *module);

// A new record of the kind, taking over the references in `fields` (all of them, in the field
// order above, none null), or null with a Python error set.
PyObject *newRecord(Record record, PyObject *const *fields);

} // namespace tavelnor
