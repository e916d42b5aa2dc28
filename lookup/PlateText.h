#pragma once

// A plate as people write it (粤B12345, 粤B·12345, 粤 b 12345, 粤B-D12345, 粤b) read as the
// two inputs of the window's plate query: the province abbreviation and the office letter;
// and how the command line and the web page answer it.
#include "PlateFolding.h"
#include "PlateTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace lookup {

struct PlateQuery
{
    std::size_t province;       // index into PlateTable::provinces()
    std::u16string_view letter; // a view into the text: empty, one code unit or a surrogate pair
};

// Blanks and separators people put between the abbreviation and the letter
// (kPlateSeparators).
constexpr bool isPlateSeparator(char16_t c) noexcept
{
    if (c < 64)
        return (folding::kLowSeparatorBits >> c) & 1;
    if (c < 0x80)
        return (folding::kHighSeparatorBits >> (c - 64)) & 1;
    return foldPlateChar(c) == kDropped;
}

// The text's first code unit must be one of the 31 abbreviations, else there is no plate.
// The separators after it are skipped; the next character, whatever it is, is the letter
// (nothing when the text ends there). Everything after the letter is the plate's number
// and plays no part in the query.
std::optional<PlateQuery> parsePlate(std::u16string_view text) noexcept;

// Every code unit's province index plus one, 0 for none: a list asks this once a line, and a
// search among the 31 would cost more than the rest of reading the plate.
extern const std::array<std::uint8_t, 0x10000> kProvinceOfUnit;

// The province index of an abbreviation character, if it is one.
inline std::optional<std::size_t> provinceIndex(char16_t c) noexcept
{
    if (const std::size_t index = kProvinceOfUnit[c])
        return index - 1;
    return std::nullopt;
}

// Whether `line` is one of the province's own plates (its abbreviation leads the line), not
// a line of another province that only mentions it.
inline bool isOwnLine(std::size_t province, PlateLine line) noexcept
{
    return !line.empty() && provinceIndex(line.front()) == province;
}

// A plate as written, answered as the command line and the web page answer it (the window
// asks its two boxes instead). An abbreviation alone (京, 京·) asks where such plates are
// issued: `own(province)` gives that province's own lines, unlike the window's empty-letter
// search, which also finds other provinces' lines that mention it (苏A…南京市 for 京). With a
// letter, `plate(query)` gives the window's plate query. Nothing when the text is no plate.
template <typename Own, typename Plate>
auto answerPlateText(std::u16string_view text, Own &&own, Plate &&plate)
    -> std::optional<decltype(plate(std::declval<const PlateQuery &>()))>
{
    const auto parsed = parsePlate(text);
    if (!parsed)
        return std::nullopt;
    if (parsed->letter.empty())
        return own(parsed->province);
    return plate(*parsed);
}

// The lines of the province's own plates as stored, in table order.
std::vector<std::u16string_view> LookupByProvince(std::size_t province);

// answerPlateText over the table: the lines as stored, in table order, or NoResultText alone
// when a plate's letter matches nothing. Nothing when the text is no plate.
std::optional<std::vector<std::u16string_view>> LookupByPlateText(std::u16string_view text);

} // namespace lookup
