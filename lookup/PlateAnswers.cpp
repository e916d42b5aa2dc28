#include "PlateAnswers.h"

#include "Lookups.h"
#include "PlateTable.h"
#include "PlateText.h"

namespace lookup {

namespace {

std::vector<std::u16string_view> withoutNoResult(std::vector<std::u16string_view> lines)
{
    if (lines.size() == 1 && lines[0] == NoResultText)
        lines.clear();
    return lines;
}

std::vector<std::u16string> owned(const std::vector<std::u16string_view> &lines)
{
    return {lines.begin(), lines.end()};
}

} // namespace

std::vector<std::u16string_view> regionLines(const PlateReading &reading)
{
    if (!reading.valid() || reading.region != PlateRegion::Office)
        return {};
    return withoutNoResult(LookupByPlate(PlateTable::provinces()[std::size_t(reading.province)],
                                         std::u16string_view(&reading.office, 1)));
}

namespace {

// A valid plate: its region lines, then the name of its kind.
std::vector<std::u16string> validPlateAnswer(const PlateReading &reading)
{
    auto answer = owned(regionLines(reading));
    answer.push_back(kindLine(reading));
    return answer;
}

} // namespace

bool meantAsPlate(const PlateFolder &folded) noexcept
{
    const std::u16string_view chars = folded.folded();
    return folded.length() >= 7 && provinceIndex(chars[0]) && chars[1] >= u'A' && chars[1] <= u'Z';
}

std::vector<std::u16string> placeBoxAnswer(std::u16string_view text)
{
    PlateFolder folded;
    folded.add(text);
    const PlateReading reading = folded.read();
    if (reading.valid())
        return validPlateAnswer(reading);
    if (meantAsPlate(folded)) {
        const std::u16string_view chars = folded.folded();
        auto answer = owned(withoutNoResult(LookupByPlate(chars.substr(0, 1), chars.substr(1, 1))));
        answer.push_back(kindLine(reading));
        return answer;
    }
    return owned(LookupByPlace(text));
}

std::optional<std::vector<std::u16string>> plateTextAnswer(std::u16string_view text)
{
    PlateFolder folded;
    folded.add(text);
    const PlateReading reading = folded.read();
    if (reading.valid())
        return validPlateAnswer(reading);
    const auto plain = LookupByPlateText(text);
    if (!meantAsPlate(folded)) {
        if (!plain)
            return std::nullopt;
        return owned(*plain);
    }
    auto answer = plain ? owned(*plain) : std::vector<std::u16string>();
    answer.push_back(kindLine(reading));
    return answer;
}

} // namespace lookup
