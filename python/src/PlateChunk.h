#pragma once

// One chunk of read_plates' or find_plates_in's stream: its rows as they are read (a few numbers
// a row, and the texts), and its Arrow struct array, made in one pass when it is handed over.
#include "ArrowBuild.h"
#include "LinesTable.h"

#include "PlateReport.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tavelnor {

enum class ColumnMode { Read, Find };

struct StreamOptions
{
    ColumnMode mode = ColumnMode::Read;
    bool dictionary = true;
    unsigned threads = 1; // readers of a chunk's rows at once
};

// A row's fields but its texts.
struct RowFacts
{
    const LinesBlock *lines = nullptr; // null for a row of nulls
    std::uint8_t problem = 0;          // lookup::PlateProblem
    std::uint8_t kind = 0;             // lookup::PlateKind, when valid
    std::int8_t province = -1;
    std::uint8_t size = 0;     // lookup::ReportSize
    std::uint8_t electric = 0; // 0: none, 1: false, 2: true

    RowFacts() = default;
    explicit RowFacts(const lookup::PlateReport &report)
        : lines(&linesBlock(report)), problem(std::uint8_t(report.reading.problem)),
          kind(std::uint8_t(report.reading.kind)), province(std::int8_t(report.province)),
          size(std::uint8_t(lookup::reportSize(report.reading)))
    {
        const auto e = lookup::reportElectric(report.reading);
        electric = std::uint8_t(e ? 1 + *e : 0);
    }
    bool present() const noexcept { return lines != nullptr; }
};

// The fields of the stream, in order.
arrow::SchemaSpec plateSchema(const StreamOptions &options);

struct PlateChunk
{
    std::vector<RowFacts> facts;
    arrow::StringColumn query;
    // find_plates_in's own fields.
    std::vector<std::int64_t> row, index, length;
    arrow::StringColumn plate;

    std::size_t rows() const noexcept { return facts.size(); }
    // Makes the columns; the chunk keeps them, and must stay put while they are handed over.
    arrow::ArraySpec spec(const StreamOptions &options);

private:
    std::deque<arrow::Bitmap> m_bitmaps;
    std::deque<std::vector<std::int8_t>> m_codes;
    std::deque<arrow::StringColumn> m_strings;
    std::vector<std::int32_t> m_lineOffsets;

    arrow::ArraySpec codeColumn(const std::vector<std::int8_t> &codes, const arrow::Bitmap &valid,
                                const std::vector<std::string> &values, const arrow::ArraySpec &dictionary,
                                bool asDictionary);
};

} // namespace tavelnor
