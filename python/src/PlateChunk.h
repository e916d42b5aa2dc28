#pragma once

// One chunk of read_plates' or find_plates_in's stream: its rows as they are read (a few numbers
// a row, and the texts), and its Arrow struct array, made in one pass when it is handed over.
#include "ArrowBuild.h"
#include "LinesTable.h"

#include "PlateReport.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavelnor {

enum class ColumnMode { Read, Find };

struct StreamOptions
{
    ColumnMode mode = ColumnMode::Read;
    bool dictionary = true;
    // The texts as utf8_view (lines a large_list of them), for a column handed over so
    // (Polars'), which then takes the answer back without a copy; else utf8 (lines a list).
    bool views = false;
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

// A column of texts in either form.
struct TextColumn
{
    arrow::StringColumn strings;
    arrow::ViewColumn views;
    bool asViews = false;

    void push(std::string_view text)
    {
        if (asViews)
            views.push(text);
        else
            strings.push(text);
    }
    // After bytes were appended to scratch(): they are the next value.
    std::string &scratch() noexcept
    {
        m_scratch.clear();
        return asViews ? m_scratch : strings.data();
    }
    void pushScratch()
    {
        if (asViews)
            views.push(m_scratch);
        else
            strings.pushAppended();
    }
    void pushNull()
    {
        if (asViews)
            views.pushNull();
        else
            strings.push({});
    }
    // The bytes copied so far.
    std::size_t bytes() const noexcept { return asViews ? views.ownBytes() : strings.dataBytes(); }
    arrow::ArraySpec spec(const arrow::Bitmap *validity = nullptr)
    {
        return asViews ? views.spec(validity) : strings.spec(validity);
    }

private:
    std::string m_scratch;
};

struct PlateChunk
{
    explicit PlateChunk(const StreamOptions &options) : m_options(options)
    {
        query.asViews = plate.asViews = options.views;
    }

    std::vector<RowFacts> facts;
    TextColumn query;
    // find_plates_in's own fields.
    std::vector<std::int64_t> row, index, length;
    TextColumn plate;
    // What the views of the query point into: arrays handed over, kept while the chunk is; and
    // for the last of them, its buffers' indices among the query's.
    std::vector<std::shared_ptr<const void>> inputs;
    std::vector<std::int32_t> remap;

    std::size_t rows() const noexcept { return facts.size(); }
    // Makes the columns; the chunk keeps them, and must stay put while they are handed over.
    arrow::ArraySpec spec();

    struct Dictionary; // a fixed dictionary, in both forms

private:
    StreamOptions m_options;
    std::deque<arrow::Bitmap> m_bitmaps;
    std::deque<std::vector<std::int8_t>> m_codes;
    std::deque<TextColumn> m_texts;
    std::vector<std::int32_t> m_lineOffsets;
    std::vector<std::int64_t> m_largeLineOffsets;

    arrow::ArraySpec codeColumn(const std::vector<std::int8_t> &codes, const arrow::Bitmap &valid,
                                const Dictionary &values);
    arrow::ArraySpec linesColumn(const arrow::Bitmap &present, std::size_t lineCount, std::size_t lineBytes);
};

} // namespace tavelnor
