#include "PlateText.h"

#include "Lookups.h"
#include "Utf8Char.h"

namespace lookup {

const std::array<std::uint8_t, 0x10000> kProvinceOfUnit = [] {
    std::array<std::uint8_t, 0x10000> provinceOf{};
    const auto &provinces = PlateTable::provinces();
    for (std::size_t i = 0; i < provinces.size(); ++i)
        provinceOf[provinces[i].front()] = std::uint8_t(i + 1);
    return provinceOf;
}();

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
    return PlateQuery{*province, text.substr(at, length)};
}

std::vector<std::u16string_view> LookupByProvince(std::size_t province)
{
    std::vector<std::u16string_view> lines;
    for (const PlateLine line : PlateTable::lines()) {
        if (isOwnLine(province, line))
            lines.push_back(line);
    }
    return lines;
}

std::optional<std::vector<std::u16string_view>> LookupByPlateText(std::u16string_view text)
{
    return answerPlateText(text, LookupByProvince, [](const PlateQuery &plate) {
        return LookupByPlate(PlateTable::provinces()[plate.province], plate.letter);
    });
}

} // namespace lookup
