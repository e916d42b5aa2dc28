#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace lookup {

// One line of the table: province abbreviation, office letter, province label and place,
// written one after the other. Lines are never split; they are searched and shown whole.
using PlateLine = std::u16string_view;

// The built-in plate table (395 lines, read-only) and the province chooser's list.
class PlateTable
{
public:
    static constexpr std::size_t kLineCount = 395;
    static constexpr std::size_t kProvinceCount = 31;

    static constexpr std::size_t lineCount() noexcept { return kLineCount; }
    // Line i (0-based) exactly as stored; i must be below lineCount().
    static PlateLine line(std::size_t i) noexcept { return kLines[i]; }
    static const std::array<PlateLine, kLineCount> &lines() noexcept { return kLines; }

    // The 31 province abbreviations in the chooser's order; entry 0 (京) is the initial choice.
    static const std::array<std::u16string_view, kProvinceCount> &provinces() noexcept { return kProvinces; }

private:
    static const std::array<PlateLine, kLineCount> kLines;
    static const std::array<std::u16string_view, kProvinceCount> kProvinces;
};

} // namespace lookup
