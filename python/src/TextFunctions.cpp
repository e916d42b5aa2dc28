#include "TextFunctions.h"

#include "LinesCache.h"
#include "PyText.h"
#include "Records.h"
#include "Reports.h"

#include "Lookups.h"
#include "PlateDisplay.h"
#include "PlateFinder.h"
#include "PlateKinds.h"
#include "PlateReport.h"
#include "PlateTable.h"
#include "PlateTyping.h"
#include "ProvinceNames.h"

#include <array>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavelnor {

namespace {

using lookup::PlateReport;
using lookup::PlateTable;

// A str of UTF-16 from the lookups (a new reference, or null with a Python error).
PyObject *pyStr(std::u16string_view text)
{
    bool surrogates = false;
    for (const char16_t unit : text)
        surrogates = surrogates || lookup::isSurrogate(unit);
    if (!surrogates)
        return PyUnicode_FromKindAndData(PyUnicode_2BYTE_KIND, text.data(), Py_ssize_t(text.size()));
    int order = 0;
    const std::uint16_t probe = 1;
    order = *reinterpret_cast<const unsigned char *>(&probe) == 1 ? -1 : 1; // the machine's byte order
    return PyUnicode_DecodeUTF16(reinterpret_cast<const char *>(text.data()), Py_ssize_t(text.size() * 2),
                                 "replace", &order);
}

PyObject *pyStr(std::string_view ascii)
{
    return PyUnicode_InternFromString(std::string(ascii).c_str());
}

// The answers' fixed texts as strs, made once: every reading shares them.
struct Texts
{
    std::array<PyObject *, lookup::kPlateKinds> kinds{};
    std::array<PyObject *, lookup::kPlateProblems> problems{}; // [0], no problem: None
    std::array<PyObject *, PlateTable::kProvinceCount> provinces{};
    std::array<PyObject *, PlateTable::kProvinceCount> provinceNames{};
    std::array<PyObject *, 3> sizes{}; // by lookup::ReportSize; [0]: None
    std::array<PyObject *, 3> states{};
    PyObject *characters = nullptr;
    PyObject *noLines = nullptr; // ()
    // A reading's lines, one tuple for every reading alike.
    LinesCache<PyObject *> lines;
    // describe_plate's lines by what they depend on, and as_typed's lengths by their bits.
    std::unordered_map<std::uint32_t, PyObject *> kindLines;
    std::unordered_map<std::uint32_t, PyObject *> lengths;

    bool make()
    {
        for (std::size_t i = 0; i < kinds.size(); ++i)
            kinds[i] = pyStr(lookup::kindCode(lookup::PlateKind(i)));
        problems[0] = Py_None;
        for (std::size_t i = 1; i < problems.size(); ++i)
            problems[i] = pyStr(lookup::problemCode(lookup::PlateProblem(i)));
        for (std::size_t i = 0; i < provinces.size(); ++i) {
            provinces[i] = pyStr(PlateTable::provinces()[i]);
            provinceNames[i] = pyStr(lookup::provinceName(i));
        }
        sizes[0] = Py_None;
        for (std::size_t i = 1; i < sizes.size(); ++i)
            sizes[i] = pyStr(lookup::sizeCode(lookup::ReportSize(i)));
        states = {pyStr(std::string_view("whole")), pyStr(std::string_view("partial")),
                  pyStr(std::string_view("impossible"))};
        characters = pyStr(lookup::plateCharacters());
        noLines = PyTuple_New(0);
        const auto made = [](const auto &texts) {
            for (PyObject *text : texts) {
                if (!text)
                    return false;
            }
            return true;
        };
        const bool ok = characters && noLines && made(kinds) && made(problems) && made(provinces) &&
                        made(provinceNames) && made(sizes) && made(states);
        return ok;
    }
};

Texts *g_texts = nullptr; // made with the module, never freed: readings share its strs

// A new reference to a kept object.
PyObject *ref(PyObject *object)
{
    Py_INCREF(object);
    return object;
}

struct PythonError
{
};

PyObject *orThrow(PyObject *object)
{
    if (!object)
        throw PythonError{};
    return object;
}

PyObject *linesOf(const PlateReport &report)
{
    const auto make = [](const std::vector<std::u16string_view> &lines) {
        PyObject *tuple = orThrow(PyTuple_New(Py_ssize_t(lines.size())));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            PyObject *line = pyStr(lines[i]);
            if (!line) {
                Py_DECREF(tuple);
                throw PythonError{};
            }
            PyTuple_SET_ITEM(tuple, Py_ssize_t(i), line);
        }
        return tuple;
    };
    return ref(g_texts->lines.of(report, make, g_texts->noLines));
}

// The fields of a reading after its query, from `at` on (new references).
void readingFields(const PlateReport &report, PyObject **at)
{
    const lookup::PlateReading &r = report.reading;
    const Texts &t = *g_texts;
    const bool valid = r.valid();
    const std::optional<bool> electric = lookup::reportElectric(r);
    at[0] = ref(valid ? t.kinds[std::size_t(r.kind)] : Py_None);
    at[1] = ref(valid ? Py_True : Py_False);
    at[2] = ref(t.problems[std::size_t(r.problem)]);
    at[3] = ref(report.province >= 0 ? t.provinces[std::size_t(report.province)] : Py_None);
    at[4] = ref(report.province >= 0 ? t.provinceNames[std::size_t(report.province)] : Py_None);
    at[6] = ref(t.sizes[std::size_t(lookup::reportSize(r))]);
    at[7] = ref(!electric ? Py_None : *electric ? Py_True : Py_False);
    try {
        at[5] = linesOf(report);
    } catch (...) {
        for (const int i : {0, 1, 2, 3, 4, 6, 7})
            Py_DECREF(at[i]);
        throw;
    }
}

// Runs an answer, turning what the C++ throws into Python's errors: nothing of it crosses.
template <typename F> PyObject *answer(F &&f)
{
    try {
        return f();
    } catch (const PythonError &) {
        return nullptr;
    } catch (const std::bad_alloc &) {
        return PyErr_NoMemory();
    } catch (const std::exception &e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
        return nullptr;
    }
}

// The text argument, or null with the TypeError every function gives for anything but a str.
bool isText(const char *function, PyObject *text)
{
    if (PyUnicode_Check(text)) {
#if PY_VERSION_HEX < 0x030C0000
        if (PyUnicode_READY(text) < 0)
            return false;
#endif
        return true;
    }
    PyErr_Format(PyExc_TypeError, "%s: the text must be a str, not %.200s", function, Py_TYPE(text)->tp_name);
    return false;
}

PyObject *readPlate(PyObject *, PyObject *text)
{
    if (!isText("read_plate", text))
        return nullptr;
    return answer([text] {
        thread_local std::u16string buffer;
        const PlateReport report = reportOf(StrView::of(text), buffer);
        std::array<PyObject *, reading::Count> fields{};
        readingFields(report, &fields[reading::Kind]);
        // The text as given; a subclass of str as a plain str, which pickles anywhere.
        fields[reading::Query] = PyUnicode_FromObject(text);
        if (!fields[reading::Query]) {
            for (std::size_t i = reading::Kind; i < fields.size(); ++i)
                Py_DECREF(fields[i]);
            return static_cast<PyObject *>(nullptr);
        }
        return newRecord(Record::Reading, fields.data());
    });
}

PyObject *describePlate(PyObject *, PyObject *text)
{
    if (!isText("describe_plate", text))
        return nullptr;
    return answer([text] {
        const lookup::PlateReading r = foldText(StrView::of(text)).read();
        // What a kind line depends on: the problem, the kind, the province, size and power.
        const std::uint32_t key = std::uint32_t(r.problem) << 24 | std::uint32_t(r.kind) << 16 |
                                  std::uint32_t(std::uint8_t(r.province)) << 8 |
                                  std::uint32_t(r.region) << 4 | std::uint32_t(r.large) << 1 |
                                  std::uint32_t(r.electric);
        auto [at, made] = g_texts->kindLines.try_emplace(key, nullptr);
        if (made) {
            at->second = pyStr(lookup::kindLine(r));
            if (!at->second) {
                g_texts->kindLines.erase(at);
                return static_cast<PyObject *>(nullptr);
            }
        }
        return ref(at->second);
    });
}

PyObject *listOf(const auto &lines)
{
    PyObject *list = orThrow(PyList_New(Py_ssize_t(lines.size())));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        PyObject *line = pyStr(std::u16string_view(lines[i]));
        if (!line) {
            Py_DECREF(list);
            throw PythonError{};
        }
        PyList_SET_ITEM(list, Py_ssize_t(i), line);
    }
    return list;
}

PyObject *lookupPlate(PyObject *, PyObject *text)
{
    if (!isText("lookup_plate", text))
        return nullptr;
    return answer([text] {
        const StrView s = StrView::of(text);
        std::u16string buffer;
        lookup::QueryText query{foldText(s).read(), {}, longerThanQuery(s)};
        if (!query.tooLong)
            query.text = utf16Text(s, buffer);
        const auto lines = lookup::plateAnswer(query);
        return lines ? listOf(*lines) : ref(Py_None);
    });
}

PyObject *lookupPlace(PyObject *, PyObject *text)
{
    if (!isText("lookup_place", text))
        return nullptr;
    return answer([text] {
        const StrView s = StrView::of(text);
        if (longerThanQuery(s))
            return orThrow(PyList_New(0));
        std::u16string buffer;
        return listOf(lookup::placeAnswer(utf16Text(s, buffer)));
    });
}

PyObject *formatPlate(PyObject *, PyObject *text)
{
    if (!isText("format_plate", text))
        return nullptr;
    return answer([text] {
        std::u16string buffer;
        const auto form = lookup::displayForm(utf16Text(StrView::of(text), buffer));
        return form ? orThrow(pyStr(*form)) : ref(Py_None);
    });
}

PyObject *lengthsOf(std::uint32_t bits)
{
    auto [at, made] = g_texts->lengths.try_emplace(bits, nullptr);
    if (made) {
        PyObject *list = PyList_New(0);
        for (int n = 0; list && n < 32; ++n) {
            if (bits >> n & 1) {
                PyObject *length = PyLong_FromLong(n);
                if (!length || PyList_Append(list, length) < 0)
                    Py_CLEAR(list);
                Py_XDECREF(length);
            }
        }
        at->second = list ? PyList_AsTuple(list) : nullptr;
        Py_XDECREF(list);
        if (!at->second) {
            g_texts->lengths.erase(at);
            throw PythonError{};
        }
    }
    return ref(at->second);
}

PyObject *asTyped(PyObject *, PyObject *text)
{
    if (!isText("as_typed", text))
        return nullptr;
    return answer([text] {
        std::u16string buffer;
        const std::u16string_view units = utf16Text(StrView::of(text), buffer);
        const lookup::Typing t = lookup::typing(units);
        const bool whole = t.state == lookup::TypingState::Whole;
        const bool impossible = t.state == lookup::TypingState::Impossible;
        std::array<PyObject *, typed::Count> fields{};
        fields[typed::State] = ref(g_texts->states[std::size_t(t.state)]);
        fields[typed::Kind] = ref(whole ? g_texts->kinds[std::size_t(t.reading.kind)] : Py_None);
        fields[typed::Problem] = ref(impossible ? g_texts->problems[std::size_t(t.problem)] : Py_None);
        fields[typed::Next] = pyStr(t.next);
        fields[typed::From] = impossible ? PyLong_FromSize_t(codePointIndex(units, t.from)) : ref(Py_None);
        try {
            fields[typed::Lengths] = lengthsOf(t.lengths);
        } catch (...) {
            fields[typed::Lengths] = nullptr;
        }
        for (PyObject *field : fields) {
            if (!field) {
                for (PyObject *made : fields)
                    Py_XDECREF(made);
                return static_cast<PyObject *>(nullptr);
            }
        }
        return newRecord(Record::Typing, fields.data());
    });
}

PyObject *findPlates(PyObject *, PyObject *text)
{
    if (!isText("find_plates", text))
        return nullptr;
    return answer([text] {
        struct Found
        {
            std::uint64_t start, end;
            std::u16string folded;
            lookup::PlateReading reading;
        };
        std::vector<Found> found;
        lookup::PlateFinder finder([&found](const lookup::FoundPlate &plate) {
            found.push_back({plate.start.points, plate.end.points, plate.folded, plate.reading});
        });
        visitUnits(StrView::of(text), [&finder](const auto *units, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                const char32_t c = units[i];
                finder.add(c, c > 0xFFFF ? 2 : 1, std::uint8_t(utf8Bytes(c)));
            }
        });
        finder.finish();
        PyObject *list = orThrow(PyList_New(Py_ssize_t(found.size())));
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Found &f = found[i];
            std::array<PyObject *, found::Count> fields{};
            fields[found::Index] = PyLong_FromUnsignedLongLong(f.start);
            fields[found::Length] = PyLong_FromUnsignedLongLong(f.end - f.start);
            fields[found::Plate] = pyStr(f.folded);
            fields[found::Query] = PyUnicode_Substring(text, Py_ssize_t(f.start), Py_ssize_t(f.end));
            bool ok = true;
            try {
                readingFields(lookup::plateReport({f.reading, {}, false}), &fields[found::Kind]);
            } catch (const PythonError &) {
                ok = false;
            }
            PyObject *plate = nullptr;
            if (ok && fields[found::Index] && fields[found::Length] && fields[found::Plate] &&
                fields[found::Query]) {
                plate = newRecord(Record::Found, fields.data());
            } else {
                for (std::size_t k = 0; k < (ok ? fields.size() : std::size_t(found::Kind)); ++k)
                    Py_XDECREF(fields[k]);
            }
            if (!plate) {
                Py_DECREF(list);
                return static_cast<PyObject *>(nullptr);
            }
            PyList_SET_ITEM(list, Py_ssize_t(i), plate);
        }
        return list;
    });
}

PyObject *plateCharacters(PyObject *, PyObject *)
{
    return ref(g_texts->characters);
}

PyMethodDef kFunctions[] = {
    {"read_plate", readPlate, METH_O,
     "read_plate(text, /)\n--\n\nThe text read as a whole plate: the command line's --json object as a "
     "PlateReading."},
    {"describe_plate", describePlate, METH_O,
     "describe_plate(text, /)\n--\n\nThe plate's kind as a person reads it (普通汽车号牌), or 不是有效号牌："
     "and what is wrong: the command line's --kind line."},
    {"find_plates", findPlates, METH_O,
     "find_plates(text, /)\n--\n\nEvery plate in a text (a message, a report, a log line), in order, as "
     "FoundPlate objects."},
    {"lookup_plate", lookupPlate, METH_O,
     "lookup_plate(text, /)\n--\n\nThe table lines of a plate or its start (粤B), as the command line's "
     "default form gives them: [] when nothing matched, None when the text is no plate."},
    {"lookup_place", lookupPlace, METH_O,
     "lookup_place(text, /)\n--\n\nThe table lines of a place (青岛), as --place gives them; [] when none "
     "matched."},
    {"format_plate", formatPlate, METH_O,
     "format_plate(text, /)\n--\n\nA whole plate as it is printed on the plate (粤B·12345); None for any "
     "other text."},
    {"as_typed", asTyped, METH_O,
     "as_typed(text, /)\n--\n\nA plate as it is being typed: whether the text is whole, partial or "
     "impossible, and what may come next."},
    {"plate_characters", plateCharacters, METH_NOARGS,
     "plate_characters()\n--\n\nEvery character any plate may hold, folded, in one order: the "
     "abbreviations, A-Z, 0-9, then the other characters."},
    {nullptr, nullptr, 0, nullptr},
};

} // namespace

bool addTextFunctions(PyObject *module)
{
    if (!g_texts) {
        auto *texts = new Texts;
        if (!texts->make())
            return false;
        g_texts = texts;
    }
    return PyModule_AddFunctions(module, kFunctions) == 0;
}

} // namespace tavelnor
