#pragma once

// The functions over one text (read_plate, describe_plate, find_plates, lookup_plate,
// lookup_place, format_plate, as_typed, plate_characters), as plain CPython functions taking
// one argument: read_plate is called once a row over millions of rows, and a call through
// METH_O costs the least.
#include <Python.h>

namespace tavelnor {

// Adds them to the module (after the record types); false with a Python error set.
bool addTextFunctions(PyObject *module);

} // namespace tavelnor
