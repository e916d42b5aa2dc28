// tavelnor._tavelnor: the lookups for Python. The functions over one text and their answers'
// types are plain CPython (TextFunctions.cpp, Records.cpp), for the least cost a call; the
// column functions and their answer, an Arrow stream behind the PyCapsule interface, are bound
// with nanobind here.
#include "ArrowC.h"
#include "ArrowText.h"
#include "ColumnSources.h"
#include "PlateStream.h"
#include "Records.h"
#include "TextFunctions.h"

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace nb = nanobind;
using namespace nb::literals;

namespace tavelnor {

namespace {

constexpr const char *kStreamCapsule = "arrow_array_stream";
constexpr const char *kSchemaCapsule = "arrow_schema";
constexpr const char *kArrayCapsule = "arrow_array";

template <typename T> T *capsulePointer(nb::handle capsule, const char *name)
{
    auto *pointer = static_cast<T *>(PyCapsule_GetPointer(capsule.ptr(), name));
    if (!pointer)
        throw nb::python_error();
    return pointer;
}

// What a capsule holds, taken over: the capsule's own release then does nothing.
template <typename T> T takeOver(nb::handle capsule, const char *name)
{
    T *held = capsulePointer<T>(capsule, name);
    T taken = *held;
    held->release = nullptr;
    return taken;
}

void releaseStreamCapsule(PyObject *capsule)
{
    auto *stream = static_cast<ArrowArrayStream *>(PyCapsule_GetPointer(capsule, kStreamCapsule));
    if (!stream) {
        PyErr_Clear();
        return;
    }
    if (stream->release)
        stream->release(stream);
    delete stream;
}

void releaseSchemaCapsule(PyObject *capsule)
{
    auto *schema = static_cast<ArrowSchema *>(PyCapsule_GetPointer(capsule, kSchemaCapsule));
    if (!schema) {
        PyErr_Clear();
        return;
    }
    if (schema->release)
        schema->release(schema);
    delete schema;
}

[[noreturn]] void notTextColumn(const char *function, const std::string &why)
{
    throw nb::type_error((std::string(function) +
                          ": the column must hold text (Arrow utf8, large_utf8 or utf8_view), not " + why)
                             .c_str());
}

arrow::TextLayout layoutOf(const char *function, const ArrowSchema &schema)
{
    std::string why;
    const auto layout = arrow::textLayout(schema, why);
    if (!layout)
        notTextColumn(function, why);
    return *layout;
}

// Exceptions an Arrow export raises for a column it cannot convert (pandas' object columns of
// mixed values, or no pyarrow to convert with): such a column is then read as the sequence it is.
bool exportRefused(const nb::python_error &e)
{
    return e.matches(PyExc_TypeError) || e.matches(PyExc_ValueError) || e.matches(PyExc_ImportError) ||
           e.matches(PyExc_NotImplementedError);
}

bool isIterable(nb::handle values)
{
    return PyObject_HasAttrString(values.ptr(), "__iter__") || PySequence_Check(values.ptr());
}

std::unique_ptr<ColumnSource> arrowSource(const char *function, nb::handle values, bool &refused, bool &views)
{
    refused = false;
    if (PyObject_HasAttrString(values.ptr(), "__arrow_c_stream__")) {
        nb::object capsule;
        try {
            capsule = values.attr("__arrow_c_stream__")();
        } catch (nb::python_error &e) {
            if (!exportRefused(e) || !isIterable(values))
                throw;
            refused = true;
            return nullptr;
        }
        ArrowArrayStream stream = takeOver<ArrowArrayStream>(capsule, kStreamCapsule);
        ArrowSchema schema{};
        if (const int error = stream.get_schema(&stream, &schema)) {
            const char *message = stream.get_last_error ? stream.get_last_error(&stream) : nullptr;
            stream.release(&stream);
            throw std::runtime_error(std::string(function) + ": the column's schema cannot be read: " +
                                     (message ? message : std::to_string(error)));
        }
        try {
            const arrow::TextLayout layout = layoutOf(function, schema);
            views = layout.strings == arrow::StringType::Utf8View;
            return arrowStreamSource(stream, layout, schema);
        } catch (...) {
            schema.release(&schema);
            stream.release(&stream);
            throw;
        }
    }
    if (PyObject_HasAttrString(values.ptr(), "__arrow_c_array__")) {
        nb::object pair;
        try {
            pair = values.attr("__arrow_c_array__")();
        } catch (nb::python_error &e) {
            if (!exportRefused(e) || !isIterable(values))
                throw;
            refused = true;
            return nullptr;
        }
        nb::tuple capsules = nb::cast<nb::tuple>(pair);
        if (capsules.size() != 2)
            throw nb::type_error(
                (std::string(function) + ": __arrow_c_array__ gave no (schema, array) pair").c_str());
        // Both are checked before either is taken over.
        capsulePointer<ArrowSchema>(capsules[0], kSchemaCapsule);
        capsulePointer<ArrowArray>(capsules[1], kArrayCapsule);
        ArrowSchema schema = takeOver<ArrowSchema>(capsules[0], kSchemaCapsule);
        ArrowArray array = takeOver<ArrowArray>(capsules[1], kArrayCapsule);
        try {
            const arrow::TextLayout layout = layoutOf(function, schema);
            views = layout.strings == arrow::StringType::Utf8View;
            return arrowArraySource(schema, array, layout);
        } catch (...) {
            schema.release(&schema);
            array.release(&array);
            throw;
        }
    }
    refused = true;
    return nullptr;
}

// Any iterable of str and None, checked whole before it is read: a value that is neither is a
// TypeError that names its row.
std::unique_ptr<ColumnSource> sequenceSource(const char *function, nb::handle values)
{
    const std::string notColumn =
        std::string(function) +
        ": the column must be an Arrow array or stream, or an iterable of str and None";
    PyObject *sequence = PySequence_Fast(values.ptr(), notColumn.c_str());
    if (!sequence) {
        if (PyErr_ExceptionMatches(PyExc_TypeError) && !isIterable(values)) {
            PyErr_Clear();
            throw nb::type_error((notColumn + ", not " + Py_TYPE(values.ptr())->tp_name).c_str());
        }
        throw nb::python_error();
    }
    nb::object kept = nb::steal(sequence);
    const Py_ssize_t length = PySequence_Fast_GET_SIZE(sequence);
    PyObject **items = PySequence_Fast_ITEMS(sequence);
    for (Py_ssize_t i = 0; i < length; ++i) {
        PyObject *item = items[i];
        if (item != Py_None && !PyUnicode_Check(item))
            throw nb::type_error((std::string(function) + ": row " + std::to_string(i) + " is " +
                                  Py_TYPE(item)->tp_name + ", not a str or None")
                                     .c_str());
    }
    return pythonSource(sequence);
}

// `views`: the column is utf8_view, and the answer's texts are too.
std::unique_ptr<ColumnSource> sourceOf(const char *function, nb::handle values, bool &views)
{
    views = false;
    if (PyUnicode_Check(values.ptr()) || PyBytes_Check(values.ptr()) || PyByteArray_Check(values.ptr()))
        throw nb::type_error((std::string(function) +
                              ": the column must be an Arrow array or stream, or an "
                              "iterable of str and None, not one " +
                              Py_TYPE(values.ptr())->tp_name)
                                 .c_str());
    bool refused = false;
    if (auto source = arrowSource(function, values, refused, views))
        return source;
    return sequenceSource(function, values);
}

// read_plates' and find_plates_in's answer: the column read again each time a consumer asks
// for its stream (the first time from the export its check made).
class PlateColumn
{
public:
    PlateColumn(const char *function, ColumnMode mode, nb::handle values, bool dictionary, nb::handle threads)
        : m_function(function), m_values(nb::borrow(values))
    {
        m_options.mode = mode;
        m_options.dictionary = dictionary;
        m_options.threads = threadsOf(function, threads);
        m_first = sourceOf(function, values, m_options.views);
    }

    nb::object stream(nb::handle requested)
    {
        StreamOptions options = m_options;
        if (!requested.is_none())
            options.dictionary = dictionaryAsked(requested, options.dictionary);
        bool views = options.views;
        std::unique_ptr<ColumnSource> source =
            m_first ? std::move(m_first) : sourceOf(m_function, m_values, views);
        if (views != options.views)
            throw std::runtime_error(std::string(m_function) +
                                     ": the column was handed over in another string type");
        auto *out = new ArrowArrayStream{};
        exportPlateStream(options, std::move(source), out);
        PyObject *capsule = PyCapsule_New(out, kStreamCapsule, releaseStreamCapsule);
        if (!capsule) {
            out->release(out);
            delete out;
            throw nb::python_error();
        }
        return nb::steal(capsule);
    }

    nb::object schema() const
    {
        auto *out = new ArrowSchema{};
        exportPlateSchema(m_options, out);
        PyObject *capsule = PyCapsule_New(out, kSchemaCapsule, releaseSchemaCapsule);
        if (!capsule) {
            out->release(out);
            delete out;
            throw nb::python_error();
        }
        return nb::steal(capsule);
    }

    bool dictionary() const noexcept { return m_options.dictionary; }
    std::string repr() const
    {
        return std::string("<tavelnor.PlateColumn of ") + m_function +
               (m_options.dictionary ? ", dictionary-encoded>" : ", plain>");
    }

private:
    // None: as many as the machine runs at once (as Polars' and DuckDB's pools have).
    static unsigned threadsOf(const char *function, nb::handle threads)
    {
        if (threads.is_none())
            return std::max(1u, std::thread::hardware_concurrency());
        if (!PyLong_Check(threads.ptr()) || PyBool_Check(threads.ptr()))
            throw nb::type_error((std::string(function) + ": threads must be an int or None").c_str());
        const long n = PyLong_AsLong(threads.ptr());
        if (n < 1 || n > 1024) {
            PyErr_Clear();
            throw nb::value_error((std::string(function) + ": threads must be from 1 to 1024").c_str());
        }
        return unsigned(n);
    }

    // A consumer may ask for the plain form or the dictionary form by the kind field's type;
    // any other request is left to the consumer to cast, as the interface allows.
    static bool dictionaryAsked(nb::handle requested, bool otherwise)
    {
        const ArrowSchema *schema = capsulePointer<ArrowSchema>(requested, kSchemaCapsule);
        if (std::string_view(schema->format) != "+s")
            return otherwise;
        for (int64_t i = 0; i < schema->n_children; ++i) {
            const ArrowSchema *field = schema->children[i];
            if (std::string_view(field->name ? field->name : "") != "kind")
                continue;
            if (field->dictionary)
                return true;
            const std::string_view format = field->format;
            return format == "u" || format == "U" || format == "vu" ? false : otherwise;
        }
        return otherwise;
    }

    const char *m_function;
    nb::object m_values;
    std::unique_ptr<ColumnSource> m_first;
    StreamOptions m_options;
};

} // namespace

} // namespace tavelnor

NB_MODULE(_tavelnor, m)
{
    using namespace tavelnor;
    if (!addRecordTypes(m.ptr()) || !addTextFunctions(m.ptr()))
        throw nb::python_error();
    m.attr("__version__") = TAVELNOR_RELEASE;

    nb::class_<PlateColumn>(
        m, "PlateColumn",
        "An Arrow column of struct rows, handed over through the Arrow PyCapsule interface "
        "(pyarrow, Polars, DuckDB and others take it as it is). Each consumer that asks for "
        "its stream reads the column given again, a chunk at a time.")
        .def("__arrow_c_stream__", &PlateColumn::stream, "requested_schema"_a = nb::none(),
             "The rows as an Arrow C stream in a PyCapsule.")
        .def("__arrow_c_schema__", &PlateColumn::schema, "The rows' Arrow schema in a PyCapsule.")
        .def_prop_ro("dictionary", &PlateColumn::dictionary,
                     "Whether kind, problem, province, province_name and size are dictionary-encoded.")
        .def("__repr__", &PlateColumn::repr);

    m.def(
        "read_plates",
        [](nb::handle values, bool dictionary, nb::handle threads) {
            return PlateColumn("read_plates", ColumnMode::Read, values, dictionary, threads);
        },
        "values"_a, nb::kw_only(), "dictionary"_a = true, "threads"_a = nb::none(),
        "Every text of a column read as a whole plate, as read_plate() reads one: an Arrow column of "
        "its fields, a row for each row given (a null row for None).");
    m.def(
        "find_plates_in",
        [](nb::handle values, bool dictionary, nb::handle threads) {
            return PlateColumn("find_plates_in", ColumnMode::Find, values, dictionary, threads);
        },
        "values"_a, nb::kw_only(), "dictionary"_a = true, "threads"_a = nb::none(),
        "Every plate in every text of a column, as find_plates() finds them: an Arrow column with a row "
        "for each plate, the row it came from first.");
}
