#pragma once

// Where a column's texts come from: an Arrow stream or array handed over through the PyCapsule
// interface, or a Python sequence of str and None. Both hand out runs of values that stay
// readable until the next run is asked for, and both can be read without the GIL: the Arrow
// buffers are the producer's, and a run of Python strs is held by references taken under the
// GIL (a str's characters never change).
#include "ArrowC.h"
#include "ArrowText.h"

#include <Python.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavelnor {

struct Run
{
    std::int64_t firstRow = 0; // the column's row of the first value
    std::int64_t count = 0;
    // Arrow: rows from..from+count of a chunk, and a share of the array it reads, for what points
    // into its buffers.
    const arrow::TextChunk *chunk = nullptr;
    std::int64_t from = 0;
    std::shared_ptr<const void> array;
    // Python: the strs, null for None.
    std::vector<PyObject *> strs;
};

class ColumnSource
{
public:
    virtual ~ColumnSource() = default;
    // The next run of at most `most` values, in `run`; false at the column's end. Throws
    // std::runtime_error (the producer's message) when the column cannot be read on.
    virtual bool next(std::int64_t most, Run &run) = 0;
};

// Takes over an Arrow stream (its release is left to the source).
std::unique_ptr<ColumnSource> arrowStreamSource(ArrowArrayStream stream, const arrow::TextLayout &layout,
                                                ArrowSchema schema);
// Takes over an Arrow array and its schema.
std::unique_ptr<ColumnSource> arrowArraySource(ArrowSchema schema, ArrowArray array,
                                               const arrow::TextLayout &layout);
// Keeps a reference to a sequence (a list or a tuple) whose items were checked: str or None.
// Made and destroyed with the GIL held; next() takes it as it needs it.
std::unique_ptr<ColumnSource> pythonSource(PyObject *sequence);

// The GIL let go for as long as this lives, where this thread holds it: reading a column takes
// no Python, and a consumer's other threads (DuckDB's, Spark's) can run Python meanwhile.
class WithoutGil
{
public:
    WithoutGil() noexcept
    {
        if (Py_IsInitialized() && PyGILState_Check())
            m_state = PyEval_SaveThread();
    }
    ~WithoutGil()
    {
        if (m_state)
            PyEval_RestoreThread(m_state);
    }
    WithoutGil(const WithoutGil &) = delete;
    WithoutGil &operator=(const WithoutGil &) = delete;

private:
    PyThreadState *m_state = nullptr;
};

} // namespace tavelnor
