#include "ColumnSources.h"

#include <stdexcept>
#include <utility>

namespace tavelnor {

namespace {

// An array or stream handed over: released once, by whoever holds it last.
template <typename T> void releaseIfHeld(T &held)
{
    if (held.release)
        held.release(&held);
    held.release = nullptr;
}

class ArrowSource : public ColumnSource
{
public:
    ArrowSource(ArrowSchema schema, const arrow::TextLayout &layout) : m_schema(schema), m_layout(layout) {}
    ~ArrowSource() override
    {
        m_chunk.reset();
        m_array.reset();
        releaseIfHeld(m_stream);
        releaseIfHeld(m_schema);
    }

    void takeStream(ArrowArrayStream stream) { m_stream = stream; }
    void takeArray(ArrowArray array)
    {
        m_array = held(array);
        m_single = true;
    }

    bool next(std::int64_t most, Run &run) override
    {
        while (!m_chunk || m_at == m_chunk->length()) {
            if (!nextChunk())
                return false;
        }
        run.strs.clear();
        run.chunk = m_chunk.get();
        run.array = m_array;
        run.from = m_at;
        run.count = std::min(most, m_chunk->length() - m_at);
        run.firstRow = m_row;
        m_at += run.count;
        m_row += run.count;
        return true;
    }

private:
    bool nextChunk()
    {
        m_chunk.reset();
        if (m_single) {
            if (m_arrayRead)
                return false;
            m_arrayRead = true;
        } else {
            m_array.reset();
            if (!m_stream.release)
                return false;
            ArrowArray next{};
            if (const int error = m_stream.get_next(&m_stream, &next)) {
                const char *message = m_stream.get_last_error ? m_stream.get_last_error(&m_stream) : nullptr;
                throw std::runtime_error(std::string("the column's stream failed: ") +
                                         (message ? message : std::to_string(error)));
            }
            if (!next.release) {
                releaseIfHeld(m_stream); // its end
                return false;
            }
            m_array = held(next);
        }
        m_chunk = std::make_unique<arrow::TextChunk>(m_layout, *m_array);
        m_at = 0;
        return true;
    }

    // An array handed over, released when the last share of it goes: chunks of ours may point
    // into its buffers after the source has moved on.
    static std::shared_ptr<ArrowArray> held(ArrowArray array)
    {
        return std::shared_ptr<ArrowArray>(new ArrowArray(array), [](ArrowArray *a) {
            releaseIfHeld(*a);
            delete a;
        });
    }

    ArrowSchema m_schema;
    arrow::TextLayout m_layout;
    ArrowArrayStream m_stream{};
    std::shared_ptr<ArrowArray> m_array;
    bool m_single = false;
    bool m_arrayRead = false;
    std::unique_ptr<arrow::TextChunk> m_chunk;
    std::int64_t m_at = 0;
    std::int64_t m_row = 0;
};

// Holds the GIL for as long as it lives, from any thread (a consumer's own included).
class WithGil
{
public:
    WithGil() noexcept : m_state(PyGILState_Ensure()) {}
    ~WithGil() { PyGILState_Release(m_state); }
    WithGil(const WithGil &) = delete;
    WithGil &operator=(const WithGil &) = delete;

private:
    PyGILState_STATE m_state;
};

bool interpreterGone()
{
#if PY_VERSION_HEX >= 0x030D0000
    return !Py_IsInitialized() || Py_IsFinalizing();
#else
    return !Py_IsInitialized() || _Py_IsFinalizing();
#endif
}

class PythonSource : public ColumnSource
{
public:
    explicit PythonSource(PyObject *sequence) : m_sequence(sequence)
    {
        Py_INCREF(sequence);
        m_length = PySequence_Fast_GET_SIZE(sequence);
    }
    ~PythonSource() override
    {
        if (interpreterGone())
            return; // its objects went with it
        WithGil gil;
        let(m_held);
        Py_DECREF(m_sequence);
    }

    bool next(std::int64_t most, Run &run) override
    {
        if (interpreterGone())
            throw std::runtime_error("Python has ended");
        WithGil gil;
        let(m_held);
        run.chunk = nullptr;
        run.strs.clear();
        // A list may have changed since it was checked: its length and its items are read again.
        const std::int64_t length = std::min<std::int64_t>(m_length, PySequence_Fast_GET_SIZE(m_sequence));
        if (m_at >= length)
            return false;
        run.firstRow = m_at;
        run.count = std::min(most, length - m_at);
        PyObject **items = PySequence_Fast_ITEMS(m_sequence);
        for (std::int64_t i = 0; i < run.count; ++i) {
            PyObject *item = items[m_at + i];
            if (item == Py_None) {
                run.strs.push_back(nullptr);
                continue;
            }
            if (!PyUnicode_Check(item)) {
                run.strs.clear(); // nothing of the run is held yet
                throw std::runtime_error("row " + std::to_string(m_at + i) + " is " + Py_TYPE(item)->tp_name +
                                         ", not a str or None (the column changed after it was checked)");
            }
#if PY_VERSION_HEX < 0x030C0000
            if (PyUnicode_READY(item) < 0) {
                PyErr_Clear();
                throw std::runtime_error("row " + std::to_string(m_at + i) + " cannot be read");
            }
#endif
            run.strs.push_back(item);
        }
        for (PyObject *str : run.strs)
            Py_XINCREF(str);
        m_held = run.strs;
        m_at += run.count;
        return true;
    }

private:
    static void let(std::vector<PyObject *> &held)
    {
        for (PyObject *str : held)
            Py_XDECREF(str);
        held.clear();
    }

    PyObject *m_sequence;
    std::int64_t m_length;
    std::int64_t m_at = 0;
    std::vector<PyObject *> m_held;
};

} // namespace

std::unique_ptr<ColumnSource> arrowStreamSource(ArrowArrayStream stream, const arrow::TextLayout &layout,
                                                ArrowSchema schema)
{
    auto source = std::make_unique<ArrowSource>(schema, layout);
    source->takeStream(stream);
    return source;
}

std::unique_ptr<ColumnSource> arrowArraySource(ArrowSchema schema, ArrowArray array,
                                               const arrow::TextLayout &layout)
{
    auto source = std::make_unique<ArrowSource>(schema, layout);
    source->takeArray(array);
    return source;
}

std::unique_ptr<ColumnSource> pythonSource(PyObject *sequence)
{
    return std::make_unique<PythonSource>(sequence);
}

} // namespace tavelnor
