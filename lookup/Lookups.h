#pragma once

#include <concepts>
#include <cstddef>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// The one line a query shows when nothing matched (its comma is ASCII).
inline constexpr std::u16string_view NoResultText = u"对不起,没有查到您要的信息";

// Only a-z change; full-width letters, CJK, digits and everything else stay as they are.
constexpr char16_t upperAscii(char16_t c) noexcept
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

std::u16string upperAscii(std::u16string_view text);

// The search text of a plate query: province directly followed by letters, upper-cased.
std::u16string plateSearchText(std::u16string_view province, std::u16string_view letters);

// The search text of a place query: 省, 地区, 市, （ and ） removed in that order (each pass
// over the previous one's result, left to right, no overlap), then upper-cased.
std::u16string placeSearchText(std::u16string_view text);

// Whether `search` (already upper-cased) occurs in `line` once the line is upper-cased.
// The line is folded on the fly, so no copy of it is made. An empty search matches nothing.
constexpr bool containsUpperCased(std::u16string_view line, std::u16string_view search) noexcept
{
    const std::size_t m = search.size();
    if (m == 0 || m > line.size())
        return false;
    // The search is upper-cased already, so only an A-Z first character has a second form
    // in the line; comparing against both spares folding every character of the line.
    const char16_t first = search[0];
    const char16_t firstLower = first >= u'A' && first <= u'Z' ? char16_t(first + (u'a' - u'A')) : first;
    const std::size_t lastStart = line.size() - m;
    for (std::size_t p = 0; p <= lastStart; ++p) {
        if (line[p] != first && line[p] != firstLower)
            continue;
        std::size_t k = 1;
        while (k < m && upperAscii(line[p + k]) == search[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

// Any sequence of lines the scan can read: the built-in table, or the window's carrier
// control, whose elements only need to be viewable as UTF-16.
template <typename R>
concept LineSource = std::ranges::input_range<R> &&
    std::convertible_to<std::ranges::range_reference_t<R>, std::u16string_view>;

// Reports, in order, every line of `lines` that contains `search` (already upper-cased),
// each at most once and as the element itself, the moment it is found. Returns the count.
template <LineSource Lines, typename OnMatch>
std::size_t scanLines(std::u16string_view search, Lines &&lines, OnMatch &&onMatch)
{
    std::size_t found = 0;
    if (search.empty())
        return found;
    for (auto &&line : lines) {
        if (containsUpperCased(std::u16string_view(line), search)) {
            onMatch(line);
            ++found;
        }
    }
    return found;
}

// The matching table lines as stored, in table order, or NoResultText alone. The lines are
// views of the built-in table (and of NoResultText), which live as long as the program.
std::vector<std::u16string_view> LookupByPlate(std::u16string_view province, std::u16string_view letters);
std::vector<std::u16string_view> LookupByPlace(std::u16string_view text);

} // namespace lookup
