// What the command line answers for one text, as the library states it: --json's province and
// lines, the default form's and --place's answers, and the length past which a text matches
// nothing. The expected answers are the command line's for the same texts.
#include "PlateReport.h"

#include "Lookups.h"
#include "PlateTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::u16string>;

const std::u16string kYueB = u"粤B广东省（粤）深圳市";
const std::u16string kSpaces(5000, u' ');

std::u16string repeated(std::u16string_view unit, std::size_t times)
{
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

Lines owned(const std::vector<std::u16string_view> &lines)
{
    return {lines.begin(), lines.end()};
}

TEST(PlateReportTest, LongerThanQueryCountsBytesOfUtf8)
{
    struct Case
    {
        const char *name;
        std::u16string text;
        bool longer;
    };
    const Case cases[] = {
        {"4096 ASCII", std::u16string(4096, u'a'), false},
        {"4097 ASCII", std::u16string(4097, u'a'), true},
        {"1365 CJK and one ASCII: 4096", repeated(u"粤", 1365) + u"a", false},
        {"1366 CJK: 4098", repeated(u"粤", 1366), true},
        {"2048 two-byte", repeated(u"é", 2048), false},
        {"2048 two-byte and one more", repeated(u"é", 2048) + u"a", true},
        {"1024 pairs: 4096", repeated(u"\U0001F600", 1024), false},
        {"1025 pairs", repeated(u"\U0001F600", 1025), true},
        // A lone surrogate is U+FFFD's three bytes.
        {"1365 lone highs and one ASCII", repeated(u"\xD800", 1365) + u"a", false},
        {"1366 lone highs", repeated(u"\xD800", 1366), true},
        {"1366 lone lows", repeated(u"\xDC00", 1366), true},
        {"empty", u"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lookup::longerThanQuery(c.text), c.longer) << c.name;
}

TEST(PlateReportTest, ProvinceAndLinesAsJsonGivesThem)
{
    struct Case
    {
        std::u16string text;
        const char16_t *province; // nullptr: none (-1)
        Lines lines;
    };
    const Case cases[] = {
        {u"粤B12345", u"粤", {kYueB}},
        // Valid: the office as read, whatever way its letter was written.
        {u"粤ｂ12345", u"粤", {kYueB}},
        {u"粤·b 12345", u"粤", {kYueB}},
        // Not valid: the default form's answer for the abbreviation and the letter as written.
        {u"粤B123", u"粤", {kYueB}},
        {u"粤Ｂ1", u"粤", {}},
        {u"粤 \U00020000"
         u"1",
         u"粤",
         {}},
        // A kind that names no office, an office with no line, no abbreviation.
        {u"WJ粤1006X", u"粤", {}},
        {u"京Z00000", u"京", {}},
        {u"abc", nullptr, {}},
        {u"", nullptr, {}},
        // Longer than the limit: a valid plate is still one, anything else names nothing.
        {kSpaces + u"粤B12345", u"粤", {kYueB}},
        {u"粤B1" + kSpaces + u"x", nullptr, {}},
    };
    for (const Case &c : cases) {
        const lookup::PlateReport report = lookup::plateReport(lookup::queryText(c.text));
        const std::u16string province =
            report.province < 0
                ? u"-"
                : std::u16string(lookup::PlateTable::provinces()[std::size_t(report.province)]);
        EXPECT_EQ(province, c.province ? c.province : u"-");
        EXPECT_EQ(owned(lookup::reportLines(report)), c.lines);
    }
}

TEST(PlateReportTest, AnAbbreviationAloneNamesItsProvincesOwnLines)
{
    const auto lines = lookup::reportLines(lookup::plateReport(lookup::queryText(u"粤·")));
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines.front(), u"粤A广东省（粤）广州市");
    EXPECT_EQ(lines.back(), u"粤Z广东省（粤）港澳进入内地车辆");
}

TEST(PlateReportTest, SizeAndPowerOnlyForNewEnergyPlates)
{
    struct Case
    {
        const char16_t *text;
        lookup::ReportSize size;
        std::optional<bool> electric;
    };
    const Case cases[] = {
        {u"粤BD12345", lookup::ReportSize::Small, true},
        {u"粤BF12345", lookup::ReportSize::Small, false},
        {u"粤B12345D", lookup::ReportSize::Large, true},
        {u"粤B12345F", lookup::ReportSize::Large, false},
        {u"粤B12345", lookup::ReportSize::None, std::nullopt},
        {u"粤BD1234", lookup::ReportSize::None, std::nullopt},
    };
    for (const Case &c : cases) {
        const lookup::PlateReading reading = lookup::readPlate(c.text);
        EXPECT_EQ(lookup::reportSize(reading), c.size);
        EXPECT_EQ(lookup::reportElectric(reading), c.electric);
    }
    EXPECT_EQ(lookup::sizeCode(lookup::ReportSize::Small), "small");
    EXPECT_EQ(lookup::sizeCode(lookup::ReportSize::Large), "large");
    EXPECT_EQ(lookup::sizeCode(lookup::ReportSize::None), "");
}

TEST(PlateReportTest, DefaultAnswer)
{
    struct Case
    {
        std::u16string text;
        std::optional<Lines> answer; // nothing: not a plate
    };
    const Case cases[] = {
        {u"粤B", Lines{kYueB}},
        {u"粤b12345", Lines{kYueB}},
        // A kind that names no office answers by its kind line, even past the limit.
        {u"WJ粤1006X", Lines{u"武警号牌 广东省"}},
        {kSpaces + u"WJ粤1006X", Lines{u"武警号牌 广东省"}},
        // The letter as written: a full-width one is in no table line.
        {u"粤Ｂ12345", Lines{}},
        {u"京Z00000", Lines{}},
        {u"abc", std::nullopt},
        {u"", std::nullopt},
        {u"粤B1" + kSpaces, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lookup::plateAnswer(lookup::queryText(c.text)), c.answer);
}

TEST(PlateReportTest, PlaceAnswer)
{
    EXPECT_EQ(owned(lookup::placeAnswer(u"青岛")),
              (Lines{u"鲁B山东省（鲁）青岛市", u"鲁U山东省（鲁）青岛市增补"}));
    EXPECT_EQ(owned(lookup::placeAnswer(u"火星")), Lines{});
    EXPECT_EQ(owned(lookup::placeAnswer(u"")), Lines{});
    EXPECT_EQ(owned(lookup::placeAnswer(u"青岛" + std::u16string(4094, u' '))), Lines{});
}

} // namespace
