#include "PlateStream.h"

#include "PlateChunk.h"
#include "PyText.h"
#include "Reports.h"

#include "PlateFinder.h"
#include "PlateReport.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tavelnor {

namespace {

using arrow::ArraySpec;

// A chunk ends at this many rows, or once its queries hold about this many bytes: what is
// made before the consumer takes it stays a few megabytes.
constexpr std::size_t kChunkRows = 65536;
constexpr std::size_t kChunkBytes = std::size_t(16) << 20;
// A long text is handed to the finder in pieces (bytes, or characters of a str), so that a
// chunk can end inside it.
constexpr std::size_t kFindPiece = 65536;
// Fewer rows than this are read on one thread: starting another costs more.
constexpr std::size_t kRowsForThreads = 8192;

// work(begin, end) over [0, count), split between up to `threads` threads.
template <typename Work> void inParallel(std::size_t count, unsigned threads, Work &&work)
{
    if (threads <= 1 || count < kRowsForThreads) {
        work(std::size_t(0), count);
        return;
    }
    const std::size_t share = (count + threads - 1) / threads;
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto guarded = [&](std::size_t begin, std::size_t end) {
        try {
            work(begin, end);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    std::size_t begin = share;
    for (; begin < count; begin += share) {
        try {
            helpers.emplace_back(guarded, begin, std::min(count, begin + share));
        } catch (const std::system_error &) {
            break; // no thread to be had: this one reads the rest
        }
    }
    guarded(0, share);
    if (begin < count)
        guarded(begin, count);
    for (std::thread &helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

class PlateStream
{
public:
    PlateStream(const StreamOptions &options, std::unique_ptr<ColumnSource> source)
        : m_options(options), m_source(std::move(source)),
          m_finder([this](const lookup::FoundPlate &plate) { found(plate); })
    {}

    int next(ArrowArray *out)
    {
        out->release = nullptr;
        if (!m_error.empty())
            return EIO;
        try {
            WithoutGil unlocked;
            auto chunk = std::make_shared<PlateChunk>(m_options);
            fill(*chunk);
            if (chunk->rows() == 0 && m_ended)
                return 0; // the end: no array
            ArraySpec spec = chunk->spec();
            arrow::exportArray(std::move(spec), std::shared_ptr<const void>(chunk), out);
            return 0;
        } catch (const std::bad_alloc &) {
            m_error = "out of memory";
            return ENOMEM;
        } catch (const std::exception &e) {
            m_error = e.what();
            return EIO;
        }
    }

    const char *lastError() const noexcept { return m_error.empty() ? nullptr : m_error.c_str(); }
    const StreamOptions &options() const noexcept { return m_options; }

private:
    // Fills a chunk from where the last one ended; at the column's end m_ended is set.
    void fill(PlateChunk &chunk)
    {
        if (m_options.mode == ColumnMode::Read) {
            chunk.facts.reserve(kChunkRows);
            if (m_options.views)
                chunk.query.views.reserve(kChunkRows);
            else
                chunk.query.strings.reserve(kChunkRows, kChunkRows * 12);
        }
        m_chunk = &chunk;
        while (chunk.rows() < kChunkRows && chunk.query.bytes() < kChunkBytes) {
            if (m_inRun == m_run.count) {
                m_inRun = 0;
                m_run.count = 0;
                if (m_ended || !m_source->next(std::int64_t(kChunkRows), m_run)) {
                    m_ended = true;
                    break;
                }
            }
            if (m_options.mode == ColumnMode::Read) {
                const std::size_t count = rowsThatFit(chunk);
                if (count == 0)
                    break; // the next chunk takes the next row
                readRows(chunk, count);
            } else if (!findInValue(chunk)) {
                break; // the chunk is full inside the value
            }
        }
        m_chunk = nullptr;
    }

    std::int64_t rowOfRun() const noexcept { return m_run.firstRow + m_inRun; }

    bool isNull(std::int64_t i) const noexcept
    {
        return m_run.chunk ? m_run.chunk->isNull(m_run.from + i) : !m_run.strs[std::size_t(i)];
    }

    // The most bytes row i's query can take: a value's bytes (each bad byte may become
    // U+FFFD's three), or a str's characters at the most bytes its storage allows.
    std::size_t mostBytes(std::int64_t i) const noexcept
    {
        if (isNull(i))
            return 0;
        if (m_run.chunk)
            return m_run.chunk->sizeAt(m_run.from + i) * 3;
        const StrView s = StrView::of(m_run.strs[std::size_t(i)]);
        return s.length * (s.kind == PyUnicode_1BYTE_KIND ? 2 : s.kind == PyUnicode_2BYTE_KIND ? 3 : 4);
    }

    std::size_t exactBytes(std::int64_t i) const
    {
        std::string text;
        if (m_run.chunk)
            appendWellFormed(m_run.chunk->value(m_run.from + i), text);
        else
            appendUtf8(StrView::of(m_run.strs[std::size_t(i)]), text);
        return text.size();
    }

    // How many of the run's next rows the chunk takes: its rows, its bytes, and what utf8's
    // 32-bit offsets hold.
    std::size_t rowsThatFit(const PlateChunk &chunk) const
    {
        const std::size_t want =
            std::min<std::size_t>(std::size_t(m_run.count - m_inRun), kChunkRows - chunk.rows());
        const std::size_t had = chunk.query.bytes();
        if (m_run.chunk && m_run.chunk->contiguous()) {
            const std::int64_t from = m_run.from + m_inRun;
            const auto all =
                std::size_t(m_run.chunk->start(from + std::int64_t(want)) - m_run.chunk->start(from));
            if (had + 3 * all <= kChunkBytes)
                return want;
        }
        std::size_t bytes = 0, count = 0;
        for (; count < want; ++count) {
            const std::size_t most = mostBytes(m_inRun + std::int64_t(count));
            const bool empty = chunk.rows() == 0 && count == 0;
            if (!empty && had + bytes + most > kChunkBytes)
                break;
            if (had + bytes + most > std::size_t(INT32_MAX)) {
                if (!empty)
                    break;
                if (exactBytes(m_inRun) > std::size_t(INT32_MAX))
                    throw std::length_error("row " + std::to_string(rowOfRun()) +
                                            ": a text longer than an Arrow utf8 value holds (2 GiB)");
            }
            bytes += most;
        }
        return count;
    }

    // read_plates: `count` rows from the run, their readings on the stream's threads, then
    // their queries.
    void readRows(PlateChunk &chunk, std::size_t count)
    {
        const std::size_t base = chunk.facts.size();
        chunk.facts.resize(base + count);
        RowFacts *facts = chunk.facts.data() + base;
        const std::int64_t first = m_run.from + m_inRun; // in the Arrow chunk
        const arrow::TextChunk *arrowChunk = m_run.chunk;
        inParallel(count, m_options.threads, [&](std::size_t begin, std::size_t end) {
            std::u16string buffer;
            if (arrowChunk) {
                arrowChunk->forEach(first + std::int64_t(begin), std::int64_t(end - begin),
                                    [&](std::int64_t row, const std::string_view *value) {
                                        bool wellFormed = true;
                                        if (value)
                                            facts[row - first] =
                                                RowFacts(reportOf(*value, buffer, wellFormed));
                                    });
                return;
            }
            for (std::size_t i = begin; i < end; ++i) {
                if (PyObject *str = m_run.strs[std::size_t(m_inRun) + i])
                    facts[i] = RowFacts(reportOf(StrView::of(str), buffer));
            }
        });
        TextColumn &query = chunk.query;
        const auto notUtf8 = [](const RowFacts &f) {
            return f.problem == std::uint8_t(lookup::PlateProblem::NotUtf8);
        };
        if (!arrowChunk) {
            for (std::size_t i = 0; i < count; ++i) {
                if (PyObject *str = m_run.strs[std::size_t(m_inRun) + i]) {
                    appendUtf8(StrView::of(str), query.scratch());
                    query.pushScratch();
                } else {
                    query.pushNull();
                }
            }
        } else if (query.asViews && arrowChunk->views()) {
            // The column's own views, pointing into its own buffers, which the chunk keeps.
            // (The array held tells one input chunk from the next: a new chunk's view may be
            // made where the last one's was.)
            if (chunk.inputs.empty() || chunk.inputs.back() != m_run.array) {
                chunk.inputs.push_back(m_run.array);
                chunk.remap.clear();
                for (std::int64_t b = 0; b < arrowChunk->viewBufferCount(); ++b)
                    chunk.remap.push_back(
                        query.views.buffer(arrowChunk->viewBuffers()[b], arrowChunk->viewBufferSizes()[b]));
            }
            for (std::size_t i = 0; i < count; ++i) {
                const std::int64_t row = first + std::int64_t(i);
                if (!facts[i].present()) {
                    query.pushNull();
                } else if (notUtf8(facts[i])) {
                    appendWellFormed(arrowChunk->value(row), query.scratch());
                    query.pushScratch();
                } else {
                    query.views.pushView(arrowChunk->rawView(row), chunk.remap.data());
                }
            }
        } else if (!query.asViews && arrowChunk->contiguous() &&
                   std::none_of(facts, facts + count, notUtf8)) {
            // Well-formed values one after another: copied in one go (a null row's bytes, if
            // any, lie under its null).
            arrow::StringColumn &strings = query.strings;
            const std::int64_t from = arrowChunk->start(first);
            const std::size_t had = strings.dataBytes();
            strings.data().append(arrowChunk->data() + from,
                                  std::size_t(arrowChunk->start(first + std::int64_t(count)) - from));
            for (std::size_t i = 1; i <= count; ++i)
                strings.pushEnd(had + std::size_t(arrowChunk->start(first + std::int64_t(i)) - from));
        } else {
            arrowChunk->forEach(first, std::int64_t(count),
                                [&](std::int64_t row, const std::string_view *value) {
                                    if (!value) {
                                        query.pushNull();
                                    } else if (notUtf8(facts[row - first])) {
                                        appendWellFormed(*value, query.scratch());
                                        query.pushScratch();
                                    } else {
                                        query.push(*value);
                                    }
                                });
        }
        m_inRun += std::int64_t(count);
    }

    // find_plates_in: the value's plates; false where the chunk filled up inside it (the rest
    // of the value goes into the next).
    bool findInValue(PlateChunk &chunk)
    {
        if (isNull(m_inRun)) {
            ++m_inRun;
            return true;
        }
        m_findRow = rowOfRun();
        bool done;
        if (m_run.chunk) {
            const std::string_view bytes = m_run.chunk->value(m_run.from + m_inRun);
            while (m_valueAt < bytes.size() && chunk.rows() < kChunkRows) {
                const std::size_t piece = std::min(kFindPiece, bytes.size() - m_valueAt);
                m_finder.addUtf8(bytes.substr(m_valueAt, piece));
                m_valueAt += piece;
            }
            done = m_valueAt == bytes.size();
        } else {
            const StrView text = StrView::of(m_run.strs[std::size_t(m_inRun)]);
            visitUnits(text, [&](const auto *units, std::size_t n) {
                while (m_valueAt < n && chunk.rows() < kChunkRows) {
                    const std::size_t end = std::min(n, m_valueAt + kFindPiece);
                    for (; m_valueAt < end; ++m_valueAt) {
                        const char32_t c = units[m_valueAt];
                        m_finder.add(c, c > 0xFFFF ? 2 : 1, std::uint8_t(utf8Bytes(c)));
                    }
                }
            });
            done = m_valueAt == text.length;
        }
        if (!done)
            return false;
        m_finder.finish(); // may find the value's last plate
        m_valueAt = 0;
        ++m_inRun;
        return true;
    }

    void found(const lookup::FoundPlate &plate)
    {
        PlateChunk &chunk = *m_chunk;
        chunk.row.push_back(m_findRow);
        chunk.index.push_back(std::int64_t(plate.start.points));
        chunk.length.push_back(std::int64_t(plate.end.points - plate.start.points));
        appendUtf8(std::u16string_view(plate.folded), chunk.plate.scratch());
        chunk.plate.pushScratch();
        appendUtf8(std::u16string_view(plate.written), chunk.query.scratch());
        chunk.query.pushScratch();
        chunk.facts.emplace_back(lookup::plateReport({plate.reading, {}, false}));
    }

    StreamOptions m_options;
    std::unique_ptr<ColumnSource> m_source;
    Run m_run;
    std::int64_t m_inRun = 0;
    bool m_ended = false;
    std::string m_error;
    // find_plates_in: the finder, where it is in the value (bytes or characters), its row, and
    // the chunk it fills.
    lookup::PlateFinder m_finder;
    std::size_t m_valueAt = 0;
    std::int64_t m_findRow = 0;
    PlateChunk *m_chunk = nullptr;
};

PlateStream *streamOf(ArrowArrayStream *stream)
{
    return static_cast<PlateStream *>(stream->private_data);
}

} // namespace

void exportPlateSchema(const StreamOptions &options, ArrowSchema *out)
{
    arrow::exportSchema(plateSchema(options), out);
}

void exportPlateStream(const StreamOptions &options, std::unique_ptr<ColumnSource> source,
                       ArrowArrayStream *out)
{
    auto *stream = new PlateStream(options, std::move(source));
    out->private_data = stream;
    out->get_schema = [](ArrowArrayStream *self, ArrowSchema *schema) -> int {
        try {
            exportPlateSchema(streamOf(self)->options(), schema);
            return 0;
        } catch (...) {
            return ENOMEM;
        }
    };
    out->get_next = [](ArrowArrayStream *self, ArrowArray *array) { return streamOf(self)->next(array); };
    out->get_last_error = [](ArrowArrayStream *self) { return streamOf(self)->lastError(); };
    out->release = [](ArrowArrayStream *self) {
        delete streamOf(self);
        self->release = nullptr;
    };
}

} // namespace tavelnor
