#pragma once

// What the command line answers for one text, as rules of the library, for programs that answer
// as it does without starting it (the JavaScript package): the whole-plate object of --json,
// the default form's lines and --place's, with the limit on a query's length they all share.
#include "PlateKinds.h"
#include "PlateText.h"
#include "Utf8Char.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// A query longer than this many bytes of UTF-8 matches nothing: no plate is written that long.
// The command line reads its queries' bytes against it; the package measures UTF-16 below.
inline constexpr std::size_t kLongestQuery = 4096;

// Whether a UTF-16 text is longer than kLongestQuery once in UTF-8; a lone surrogate counts as
// U+FFFD's three bytes. Only the first few thousand units are looked at.
inline bool longerThanQuery(std::u16string_view text) noexcept
{
    // No unit takes more than three bytes (a pair takes four for its two).
    if (text.size() * 3 <= kLongestQuery)
        return false;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < text.size() && bytes <= kLongestQuery; ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes > kLongestQuery;
}

// A text as the command line takes it: read as a whole plate, and kept for the table's lines
// only when it is within the limit. A reader that took a long text in pieces has the reading
// alone (`text` empty, `tooLong` set).
struct QueryText
{
    PlateReading reading;
    std::u16string_view text;
    bool tooLong = false;
};
inline QueryText queryText(std::u16string_view text) noexcept
{
    QueryText query{readPlate(text), text, longerThanQuery(text)};
    if (query.tooLong)
        query.text = {};
    return query;
}

// --json's keys beside the reading: the abbreviation it names and where its lines come from.
// A valid plate names its own province, and its office's lines where its region is the office.
// Any other text within the limit names what the default form reads in it (an abbreviation
// alone: that province's own lines; with a letter: the plate query's lines), or nothing when the
// default form calls it no plate; a longer text names nothing.
struct PlateReport
{
    enum class Lines : std::uint8_t { None, Own, Plate };
    PlateReading reading;
    int province = -1; // index in PlateTable::provinces(), -1 for none
    Lines lines = Lines::None;
    // Lines::Plate: the letter asked, one character (two units for a surrogate pair).
    std::array<char16_t, 2> letterUnits{};
    std::uint8_t letterLength = 0;

    std::u16string_view letter() const noexcept { return {letterUnits.data(), letterLength}; }
};
inline PlateReport plateReport(const QueryText &query) noexcept
{
    PlateReport report;
    report.reading = query.reading;
    const PlateReading &reading = query.reading;
    if (reading.valid()) {
        report.province = reading.province;
        if (reading.region == PlateRegion::Office) {
            report.lines = PlateReport::Lines::Plate;
            report.letterUnits[0] = reading.office;
            report.letterLength = 1;
        }
        return report;
    }
    if (query.tooLong)
        return report;
    const auto parsed = parsePlate(query.text);
    if (!parsed)
        return report;
    report.province = int(parsed->province);
    if (parsed->letter.empty()) {
        report.lines = PlateReport::Lines::Own;
    } else {
        report.lines = PlateReport::Lines::Plate;
        report.letterLength = std::uint8_t(parsed->letter.size());
        for (std::size_t i = 0; i < parsed->letter.size(); ++i)
            report.letterUnits[i] = parsed->letter[i];
    }
    return report;
}

// The lines of a report, as stored in the table and in its order (none where nothing matched).
std::vector<std::u16string_view> reportLines(const PlateReport &report);

// --json's "size" and "electric": a new-energy plate's, nothing for any other reading.
enum class ReportSize : std::uint8_t { None, Small, Large };
inline ReportSize reportSize(const PlateReading &reading) noexcept
{
    if (!reading.valid() || reading.kind != PlateKind::NewEnergy)
        return ReportSize::None;
    return reading.large ? ReportSize::Large : ReportSize::Small;
}

inline std::optional<bool> reportElectric(const PlateReading &reading) noexcept
{
    if (!reading.valid() || reading.kind != PlateKind::NewEnergy)
        return std::nullopt;
    return reading.electric;
}

std::string_view sizeCode(ReportSize size) noexcept; // "small", "large"; empty for None

// The default form's answer: a plate whose kind names no office (answeredByKind) by its kind
// line; a longer text nothing (no plate); else the lines of LookupByPlateText, none where it
// found no line, nothing where it found no plate.
std::optional<std::vector<std::u16string>> plateAnswer(const QueryText &query);

// --place's answer: the window's place query, none where nothing matched or the text is longer
// than the limit.
std::vector<std::u16string_view> placeAnswer(std::u16string_view text);

} // namespace lookup
