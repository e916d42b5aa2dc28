#pragma once

// A plate as people write it (粤B12345, 粤B·12345, 粤 b 12345, 粤B-D12345, 粤b) read as the
// two inputs of the window's plate query: the province abbreviation and the office letter.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cli {

struct PlateQuery
{
    std::size_t province;       // index into lookup::PlateTable::provinces()
    std::u16string_view letter; // a view into the text: empty, one code unit or a surrogate pair
};

// Blanks and separators people put between the abbreviation and the letter: space, tab,
// U+3000, the middle dots · and •, '-' and '.'.
constexpr bool isPlateSeparator(char16_t c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\u00B7' || c == u'\u2022' || c == u'-' ||
           c == u'.';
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

} // namespace cli
