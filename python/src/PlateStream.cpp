#include "PlateStream.h"

#include "ArrowBuild.h"
#include "LinesCache.h"
#include "PyText.h"
#include "Reports.h"

#include "PlateFinder.h"
#include "PlateKinds.h"
#include "PlateReport.h"
#include "PlateTable.h"
#include "ProvinceNames.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavelnor {

namespace {

using arrow::ArraySpec;
using arrow::SchemaSpec;
using lookup::PlateReport;

// A chunk ends at this many rows, or once its queries hold this many bytes: what is made
// before the consumer takes it stays a few megabytes.
constexpr std::int64_t kChunkRows = 65536;
constexpr std::size_t kChunkBytes = std::size_t(16) << 20;
// A long text is handed to the finder in pieces (bytes, or characters of a str), so that a
// chunk can end inside it.
constexpr std::size_t kFindPiece = 65536;

// The fixed dictionaries, made once and never freed: every chunk of every stream points into
// them, and a consumer may keep a chunk for as long as it likes.
struct Dictionaries
{
    arrow::FixedStrings kinds, problems, provinces, provinceNames, sizes;
};

std::vector<std::string> utf8Of(const auto &texts)
{
    std::vector<std::string> out;
    for (const auto &text : texts) {
        out.emplace_back();
        appendUtf8(std::u16string_view(text), out.back());
    }
    return out;
}

const Dictionaries &dictionaries()
{
    static const Dictionaries *made = [] {
        std::vector<std::string> kinds, problems, names;
        for (std::size_t i = 0; i < lookup::kPlateKinds; ++i)
            kinds.emplace_back(lookup::kindCode(lookup::PlateKind(i)));
        for (std::size_t i = 1; i < lookup::kPlateProblems; ++i)
            problems.emplace_back(lookup::problemCode(lookup::PlateProblem(i)));
        std::vector<std::u16string_view> provinceNames;
        for (std::size_t i = 0; i < lookup::PlateTable::kProvinceCount; ++i)
            provinceNames.push_back(lookup::provinceName(i));
        return new Dictionaries{arrow::FixedStrings(kinds), arrow::FixedStrings(problems),
                                arrow::FixedStrings(utf8Of(lookup::PlateTable::provinces())),
                                arrow::FixedStrings(utf8Of(provinceNames)),
                                arrow::FixedStrings({"small", "large"})};
    }();
    return *made;
}

// A field whose values are one of a dictionary's.
SchemaSpec codeField(const char *name, bool dictionary)
{
    if (!dictionary)
        return {"u", name, {}, {}, true};
    return {"c", name, {}, {{"u", "", {}, {}, false}}, true};
}

std::vector<SchemaSpec> readingFields(bool dictionary)
{
    return {
        {"u", "query", {}, {}, true},
        codeField("kind", dictionary),
        {"b", "valid", {}, {}, true},
        codeField("problem", dictionary),
        codeField("province", dictionary),
        codeField("province_name", dictionary),
        {"+l", "lines", {{"u", "item", {}, {}, true}}, {}, true},
        codeField("size", dictionary),
        {"b", "electric", {}, {}, true},
    };
}

SchemaSpec plateSchema(const StreamOptions &options)
{
    std::vector<SchemaSpec> fields;
    if (options.mode == ColumnMode::Find) {
        fields = {{"l", "row", {}, {}, false},
                  {"l", "index", {}, {}, false},
                  {"l", "length", {}, {}, false},
                  {"u", "plate", {}, {}, false}};
    }
    for (SchemaSpec &field : readingFields(options.dictionary))
        fields.push_back(std::move(field));
    return {"+s", "", std::move(fields), {}, false};
}

using CodeColumn = arrow::NumberColumn<std::int8_t>;

// read_plate's fields, a row at a time.
struct ReadingColumns
{
    arrow::StringColumn query; // filled by the caller
    CodeColumn kind, problem, province, size;
    arrow::BoolColumn valid, electric;
    arrow::StringListColumn lines;

    void push(const PlateReport &report, const std::vector<std::string> &regionLines)
    {
        const lookup::PlateReading &r = report.reading;
        if (r.valid())
            kind.push(std::int8_t(r.kind));
        else
            kind.pushNull();
        valid.push(r.valid());
        if (r.valid())
            problem.pushNull();
        else
            problem.push(std::int8_t(std::size_t(r.problem) - 1));
        if (report.province >= 0)
            province.push(std::int8_t(report.province));
        else
            province.pushNull();
        for (const std::string &line : regionLines)
            lines.add(line);
        lines.endRow(true);
        if (const lookup::ReportSize s = lookup::reportSize(r); s != lookup::ReportSize::None)
            size.push(std::int8_t(std::size_t(s) - 1));
        else
            size.pushNull();
        if (const auto e = lookup::reportElectric(r))
            electric.push(*e);
        else
            electric.pushNull();
    }

    void pushNull()
    {
        query.pushNull();
        kind.pushNull();
        valid.pushNull();
        problem.pushNull();
        province.pushNull();
        lines.endRow(false);
        size.pushNull();
        electric.pushNull();
    }
};

struct Chunk
{
    std::int64_t rows = 0;
    // find_plates_in's own fields.
    arrow::NumberColumn<std::int64_t> row, index, length;
    arrow::StringColumn plate;
    ReadingColumns reading;
    // The plain form's strings, made from the codes as the chunk is handed over.
    std::vector<std::unique_ptr<arrow::StringColumn>> plain;

    ArraySpec codeSpec(const CodeColumn &codes, const arrow::FixedStrings &values, bool dictionary)
    {
        if (dictionary) {
            ArraySpec spec = codes.spec();
            spec.dictionary.push_back(values.spec());
            return spec;
        }
        auto &strings = *plain.emplace_back(std::make_unique<arrow::StringColumn>());
        for (std::size_t i = 0; i < codes.values().size(); ++i) {
            if (codes.validity().valid(std::int64_t(i)))
                strings.push(values[std::size_t(codes.values()[i])]);
            else
                strings.pushNull();
        }
        return strings.spec();
    }

    ArraySpec spec(const StreamOptions &options)
    {
        const Dictionaries &d = dictionaries();
        const bool dictionary = options.dictionary;
        std::vector<ArraySpec> fields;
        if (options.mode == ColumnMode::Find)
            fields = {row.spec(), index.spec(), length.spec(), plate.spec()};
        ReadingColumns &r = reading;
        for (ArraySpec &field : std::vector<ArraySpec>{
                 r.query.spec(), codeSpec(r.kind, d.kinds, dictionary), r.valid.spec(),
                 codeSpec(r.problem, d.problems, dictionary), codeSpec(r.province, d.provinces, dictionary),
                 codeSpec(r.province, d.provinceNames, dictionary), r.lines.spec(),
                 codeSpec(r.size, d.sizes, dictionary), r.electric.spec()})
            fields.push_back(std::move(field));
        // A record batch's rows are never null themselves: a null in is a row of nulls.
        return {rows, 0, {nullptr}, std::move(fields), {}};
    }
};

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
            auto chunk = std::make_shared<Chunk>();
            fill(*chunk);
            if (chunk->rows == 0 && m_ended)
                return 0; // the end: no array
            ArraySpec spec = chunk->spec(m_options);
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
    void fill(Chunk &chunk)
    {
        m_chunk = &chunk;
        while (chunk.rows < kChunkRows && chunk.reading.query.dataBytes() < kChunkBytes) {
            if (m_inRun == m_run.count) {
                m_inRun = 0;
                m_run.count = 0;
                if (m_ended || !m_source->next(kChunkRows, m_run)) {
                    m_ended = true;
                    break;
                }
            }
            if (m_options.mode == ColumnMode::Read) {
                if (!readValue(chunk))
                    break; // the next chunk takes it
            } else if (!findInValue(chunk)) {
                break; // the chunk is full inside the value
            }
        }
        m_chunk = nullptr;
    }

    std::int64_t rowOfRun() const noexcept { return m_run.firstRow + m_inRun; }

    bool valueIsNull() const noexcept
    {
        return m_run.chunk ? m_run.chunk->isNull(m_run.from + m_inRun) : !m_run.strs[std::size_t(m_inRun)];
    }

    const std::vector<std::string> &linesOf(const PlateReport &report)
    {
        static const std::vector<std::string> none;
        return m_lines.of(
            report, [](const std::vector<std::u16string_view> &lines) { return utf8Of(lines); }, none);
    }

    // read_plates: the value's row; false (nothing read) where its query would not fit the chunk.
    bool readValue(Chunk &chunk)
    {
        ReadingColumns &r = chunk.reading;
        if (valueIsNull()) {
            r.pushNull();
        } else if (m_run.chunk) {
            const std::string_view bytes = m_run.chunk->value(m_run.from + m_inRun);
            // Each ill-formed byte may take U+FFFD's three.
            if (!fits(chunk, bytes.size() * 3, [&] {
                    std::string shown;
                    appendWellFormed(bytes, shown);
                    return shown.size();
                }))
                return false;
            bool wellFormed = true;
            const PlateReport report = reportOf(bytes, m_buffer, wellFormed);
            if (wellFormed)
                r.query.push(bytes);
            else {
                appendWellFormed(bytes, r.query.data());
                r.query.pushAppended();
            }
            r.push(report, linesOf(report));
        } else {
            const StrView text = StrView::of(m_run.strs[std::size_t(m_inRun)]);
            if (!fits(chunk, text.length * 4, [&] {
                    return visitUnits(text, [](const auto *units, std::size_t n) {
                        std::size_t bytes = 0;
                        for (std::size_t i = 0; i < n; ++i)
                            bytes += utf8Bytes(units[i]);
                        return bytes;
                    });
                }))
                return false;
            const PlateReport report = reportOf(text, m_buffer);
            appendUtf8(text, r.query.data());
            r.query.pushAppended();
            r.push(report, linesOf(report));
        }
        ++chunk.rows;
        ++m_inRun;
        return true;
    }

    // Whether a query of at most `most` bytes (exactly `exact()`) fits the chunk's utf8 offsets.
    template <typename Exact> bool fits(const Chunk &chunk, std::size_t most, Exact &&exact)
    {
        const std::size_t room = std::size_t(INT32_MAX) - chunk.reading.query.dataBytes();
        if (most <= room)
            return true;
        if (chunk.rows > 0)
            return false;
        if (exact() <= room)
            return true;
        throw std::length_error("row " + std::to_string(rowOfRun()) +
                                ": a text longer than an Arrow utf8 value can hold (2 GiB)");
    }

    // find_plates_in: the value's plates; false where the chunk filled up inside it (the rest
    // of the value goes into the next).
    bool findInValue(Chunk &chunk)
    {
        if (valueIsNull()) {
            ++m_inRun;
            return true;
        }
        m_findRow = rowOfRun();
        bool done;
        if (m_run.chunk) {
            const std::string_view bytes = m_run.chunk->value(m_run.from + m_inRun);
            while (m_valueAt < bytes.size() && chunk.rows < kChunkRows) {
                const std::size_t piece = std::min(kFindPiece, bytes.size() - m_valueAt);
                m_finder.addUtf8(bytes.substr(m_valueAt, piece));
                m_valueAt += piece;
            }
            done = m_valueAt == bytes.size();
        } else {
            const StrView text = StrView::of(m_run.strs[std::size_t(m_inRun)]);
            visitUnits(text, [&](const auto *units, std::size_t n) {
                while (m_valueAt < n && chunk.rows < kChunkRows) {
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
        Chunk &chunk = *m_chunk;
        chunk.row.push(m_findRow);
        chunk.index.push(std::int64_t(plate.start.points));
        chunk.length.push(std::int64_t(plate.end.points - plate.start.points));
        appendUtf8(std::u16string_view(plate.folded), chunk.plate.data());
        chunk.plate.pushAppended();
        appendUtf8(std::u16string_view(plate.written), chunk.reading.query.data());
        chunk.reading.query.pushAppended();
        const PlateReport report = lookup::plateReport({plate.reading, {}, false});
        chunk.reading.push(report, linesOf(report));
        ++chunk.rows;
    }

    StreamOptions m_options;
    std::unique_ptr<ColumnSource> m_source;
    Run m_run;
    std::int64_t m_inRun = 0;
    bool m_ended = false;
    std::string m_error;
    std::u16string m_buffer;
    LinesCache<std::vector<std::string>> m_lines;
    // find_plates_in: the finder, where it is in the value (bytes or characters), its row, and
    // the chunk it fills.
    lookup::PlateFinder m_finder;
    std::size_t m_valueAt = 0;
    std::int64_t m_findRow = 0;
    Chunk *m_chunk = nullptr;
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
