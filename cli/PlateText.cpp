/*
 * Reads a plate's text in one pass: the first code unit is looked up by binary search in a sorted
 * table of abbreviations, then separators are skipped and the next character is returned as a view
 * into the caller's text.
 */
#include "PlateText.h"

#include "PlateTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace cli {

namespace {

// (character, index in the chooser's order), sorted by character for a binary search.
using ProvinceKey = std::pair<char16_t, std::size_t>;

std::array<ProvinceKey, lookup::PlateTable::kProvinceCount> sortedProvinces()
{
    std::array<ProvinceKey, lookup::PlateTable::kProvinceCount> keys{};
    const auto &provinces = lookup::PlateTable::provinces();
    // Each index is stored before the sort, so it still points into provinces() once the keys have
    // moved.
    for (std::size_t i = 0; i < provinces.size(); ++i)
        keys[i] = {provinces[i].front(), i};
    std::ranges::sort(keys);
    return keys;
}

bool isHighSurrogate(char16_t c) noexcept
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c) noexcept
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::optional<std::size_t> provinceIndex(char16_t c) noexcept
{
    static const auto keys = sortedProvinces();
    const auto at = std::ranges::lower_bound(keys, c, {}, &ProvinceKey::first);
    // lower_bound stops at the first key not below c, which may be another character or the end.
    if (at == keys.end() || at->first != c)
        return std::nullopt;
    return at->second;
}

std::optional<PlateQuery> parsePlate(std::u16string_view text) noexcept
{
    if (text.empty())
        return std::nullopt;
    const auto province = provinceIndex(text.front());
    if (!province)
        return std::nullopt;
    std::size_t at = 1;
    while (at < text.size() && isPlateSeparator(text[at]))
        ++at;
    std::size_t length = 0;
    if (at < text.size())
        length = at + 1 < text.size() && isHighSurrogate(text[at]) && isLowSurrogate(text[at + 1]) ? 2 : 1;
    // With nothing left, at equals text.size(), which substr accepts, giving an empty letter.
    return PlateQuery{*province, text.substr(at, length)};
}

} // namespace cli
