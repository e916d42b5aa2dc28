#include "TextAnswer.h"

#include "Lookups.h"
#include "PlateAnswers.h"
#include "PlateFinder.h"
#include "PlateKinds.h"

namespace lookup {

namespace {

std::u16string decimal(std::size_t n)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + n % 10));
        n /= 10;
    } while (n > 0);
    return digits;
}

} // namespace

std::u16string moreLine(std::size_t more)
{
    return u"另有 " + decimal(more) + u" 个号牌未列出";
}

std::vector<std::u16string> placeOrTextAnswer(std::u16string_view text)
{
    PlateFolder folded;
    folded.add(text);
    if (folded.read().valid())
        return placeBoxAnswer(text);
    const std::vector<std::u16string_view> place = LookupByPlace(text);
    if (!(place.size() == 1 && place[0] == NoResultText))
        return {place.begin(), place.end()};
    const bool meant = meantAsPlate(folded);
    // One character more than the longest plate is still a plate typed wrong.
    if (meant && folded.length() <= PlateFolder::kKept)
        return placeBoxAnswer(text);

    std::vector<std::u16string> answer;
    std::size_t found = 0;
    PlateFinder finder([&answer, &found](const FoundPlate &plate) {
        if (++found > kShownPlates)
            return;
        answer.push_back(plate.written);
        for (const std::u16string_view line : regionLines(plate.reading))
            answer.emplace_back(line);
        answer.push_back(kindLine(plate.reading));
    });
    finder.addUtf16(text);
    finder.finish();
    if (found > kShownPlates)
        answer.push_back(moreLine(found - kShownPlates));
    if (found > 0)
        return answer;
    if (meant)
        return placeBoxAnswer(text);
    return {std::u16string(NoResultText)};
}

} // namespace lookup
