#pragma once

// The library's constant UTF-8 texts: the table's lines, every set of lines a reading or the
// default form can answer with, every kind line, the provinces' abbreviations and names, the
// codes and the plate characters. Made once, on first use, from the lookups' own answers, then
// only read: the interface hands out pointers into it, and threads share it without a lock.
#include "PlateKinds.h"
#include "PlateReport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace capi {

// Lines the interface hands out: `count` pointers from `lines`, never null.
struct LineSet
{
    const char *const *lines;
    std::size_t count;
};

class Texts
{
public:
    // The texts, made by the first call; std::bad_alloc when memory runs out while they are
    // made (a later call tries again).
    static const Texts &get();

    Texts(const Texts &) = delete;
    Texts &operator=(const Texts &) = delete;

    // A line of lookup::PlateTable, given as the table's own view of it (as the lookups answer
    // with), in UTF-8; std::logic_error for any other text.
    const char *line(std::u16string_view tableLine) const;

    // The province's own lines (lookup::LookupByProvince).
    LineSet own(std::size_t province) const;
    // The plate query's lines for the abbreviation and a letter (one character), without the
    // no-result line (lookup::LookupByPlate).
    LineSet plate(std::size_t province, std::u16string_view letter) const;
    // --json's lines (lookup::reportLines).
    LineSet reportLines(const lookup::PlateReport &report) const;
    // The reading's kind line (lookup::kindLine), as a set of one.
    LineSet kindLine(const lookup::PlateReading &reading) const;

    const char *abbreviation(std::size_t province) const { return text(m_abbreviations.at(province)); }
    const char *provinceName(std::size_t province) const { return text(m_provinceNames.at(province)); }
    const char *kindCode(lookup::PlateKind kind) const { return text(m_kindCodes.at(std::size_t(kind))); }
    const char *problemCode(lookup::PlateProblem problem) const
    {
        return text(m_problemCodes.at(std::size_t(problem)));
    }
    const char *sizeCode(lookup::ReportSize size) const { return text(m_sizeCodes.at(std::size_t(size))); }
    std::string_view characters() const { return {text(m_characters.first), m_characters.second}; }

private:
    Texts();

    // Where a text starts in m_bytes; each ends with a NUL.
    using Offset = std::size_t;
    // Where a set starts in m_pool, and how many lines it has.
    struct Span
    {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    Offset add(std::u16string_view text);
    Span addLines(const std::vector<std::u16string_view> &lines);
    std::size_t tableIndex(std::u16string_view tableLine) const;
    const char *text(Offset offset) const { return m_bytes.data() + offset; }
    LineSet set(Span span) const { return {m_pointers.data() + span.first, span.count}; }
    static std::uint64_t plateKey(std::size_t province, std::u16string_view letter);
    static std::size_t kindSlot(const lookup::PlateReading &reading);

    std::string m_bytes; // every text, NUL after each
    // The table's lines: by table index, and by where the table's view of each starts (for line()).
    std::vector<Offset> m_lines;
    std::vector<std::pair<std::pair<std::uintptr_t, std::size_t>, std::size_t>> m_lineIndex;
    // The sets' lines, one after another (as offsets while they are made), and as pointers.
    std::vector<Offset> m_pool;
    std::vector<const char *> m_pointers;
    std::vector<Span> m_own;                              // by province
    std::vector<std::pair<std::uint64_t, Span>> m_plates; // by plateKey, sorted
    std::vector<std::size_t> m_kindLines;                 // by kindSlot: an index in m_pool
    std::vector<Offset> m_abbreviations, m_provinceNames, m_kindCodes, m_problemCodes, m_sizeCodes;
    std::pair<Offset, std::size_t> m_characters;
};

} // namespace capi
