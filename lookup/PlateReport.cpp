#include "PlateReport.h"

#include "Lookups.h"
#include "PlateTable.h"
#include "PlateText.h"
#include "Utf8Char.h"

namespace lookup {

std::vector<std::u16string_view> reportLines(const PlateReport &report)
{
    switch (report.lines) {
    case PlateReport::Lines::Own:
        return LookupByProvince(std::size_t(report.province));
    case PlateReport::Lines::Plate: {
        auto lines = LookupByPlate(PlateTable::provinces()[std::size_t(report.province)], report.letter());
        if (lines.size() == 1 && lines[0] == NoResultText)
            lines.clear();
        return lines;
    }
    case PlateReport::Lines::None:
        break;
    }
    return {};
}

std::string_view sizeCode(ReportSize size) noexcept
{
    switch (size) {
    case ReportSize::Small:
        return "small";
    case ReportSize::Large:
        return "large";
    case ReportSize::None:
        break;
    }
    return {};
}

std::optional<std::vector<std::u16string>> plateAnswer(const QueryText &query)
{
    if (answeredByKind(query.reading))
        return std::vector<std::u16string>{kindLine(query.reading)};
    if (query.tooLong)
        return std::nullopt;
    const auto lines = LookupByPlateText(query.text);
    if (!lines)
        return std::nullopt;
    if (lines->size() == 1 && (*lines)[0] == NoResultText)
        return std::vector<std::u16string>();
    return std::vector<std::u16string>(lines->begin(), lines->end());
}

std::vector<std::u16string_view> placeAnswer(std::u16string_view text)
{
    if (longerThanQuery(text))
        return {};
    auto lines = LookupByPlace(text);
    if (lines.size() == 1 && lines[0] == NoResultText)
        lines.clear();
    return lines;
}

} // namespace lookup
