#include "PlateDisplay.h"

#include "PlateKinds.h"

#include <array>
#include <cstddef>

namespace lookup {

namespace {

// How many characters of the folded plate stand before the separator dot where a published
// layout shows one; 0 where none is cited, and the folded text is the form. The sources, kind by
// kind, are in docs/plates.md ("Display forms"). Kinds with two shapes are settled below.
constexpr std::array<std::size_t, kPlateKinds> kDotAfter = [] {
    std::array<std::size_t, kPlateKinds> after{};
    after[std::size_t(PlateKind::Ordinary)] = 2;  // 粤B·12345
    after[std::size_t(PlateKind::Coach)] = 2;     // 粤B·1234学
    after[std::size_t(PlateKind::HkMacau)] = 2;   // 粤Z·1234港
    after[std::size_t(PlateKind::Consulate)] = 2; // 沪A·1234领; the province-only shape below
    after[std::size_t(PlateKind::Police)] = 1;    // 京·A0006警: the dot follows the province
    after[std::size_t(PlateKind::Trailer)] = 1;   // 粤·B over 1234挂, on one line
    after[std::size_t(PlateKind::Embassy)] = 3;   // 189·001使; the earlier 使214·001 below
    return after;
}();

constexpr char16_t kDot = u'\u00B7';

std::size_t dotAfter(const PlateReading &reading, std::u16string_view folded) noexcept
{
    switch (reading.kind) {
    case PlateKind::Consulate:
        // 沪123·45领: the province, the consulate's three digits, then its serial.
        return reading.region == PlateRegion::Province ? 4 : kDotAfter[std::size_t(reading.kind)];
    case PlateKind::Embassy:
        // 使214·001: the same two groups of three behind the 使.
        return folded.front() == u'使' ? 4 : kDotAfter[std::size_t(reading.kind)];
    default:
        return kDotAfter[std::size_t(reading.kind)];
    }
}

} // namespace

std::optional<std::u16string> displayForm(std::u16string_view text)
{
    PlateFolder folder;
    folder.add(text);
    const PlateReading reading = folder.read();
    if (!reading.valid())
        return std::nullopt;
    // A valid plate is shorter than what the folder keeps, so this is all of it.
    std::u16string form(folder.folded());
    if (const std::size_t after = dotAfter(reading, form); after != 0)
        form.insert(form.begin() + std::ptrdiff_t(after), kDot);
    return form;
}

} // namespace lookup
