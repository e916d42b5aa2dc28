// Whole plates of every kind, each as written on the road and broken in the ways that matter:
// the kind or the problem, the region the plate carries and the line a person is shown.
#include "Lookups.h"
#include "PlateAnswers.h"
#include "PlateCases.h"
#include "PlateKinds.h"
#include "PlateTable.h"
#include "ProvinceNames.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using lookup::PlateProblem;
using lookup::PlateRegion;
using lookup::readPlate;
using plates::Case;
using plates::kCases;

namespace {

class PlateKinds : public testing::TestWithParam<Case>
{
};

// Read from UTF-16 (the page, the window) and from UTF-8 (the command line's lists), each
// case gives the same kind or problem, region and line.
TEST_P(PlateKinds, ReadsKindRegionAndName)
{
    const Case &c = GetParam();
    const auto expect = [&c](const lookup::PlateReading &reading, const char *from) {
        SCOPED_TRACE(from);
        const std::string_view code =
            reading.valid() ? lookup::kindCode(reading.kind) : lookup::problemCode(reading.problem);
        EXPECT_EQ(code, c.code);
        std::u16string region;
        if (reading.valid() && reading.region != PlateRegion::None) {
            ASSERT_GE(reading.province, 0);
            region = lookup::PlateTable::provinces()[std::size_t(reading.province)];
            if (reading.region == PlateRegion::Office)
                region += reading.office;
        }
        EXPECT_EQ(region, c.region);
        EXPECT_EQ(lookup::kindLine(reading), c.shown);
    };
    expect(readPlate(c.text), "UTF-16");
    // A lone surrogate's three bytes are no UTF-8: the reader must refuse them, and read
    // every other text as its UTF-16 reading says.
    lookup::PlateFolder folder;
    ASSERT_EQ(folder.addUtf8(testing_utf8::utf8(c.text)), testing_utf8::hasUtf8(c.text));
    if (testing_utf8::hasUtf8(c.text))
        expect(folder.read(), "UTF-8");
}

// The table the reader folds with is made by visiting only the characters that fold to
// something else; every character of the BMP must fold by it as foldPlateChar says. One that
// folds to no ASCII is a character no plate holds, or an abbreviation or a character a shape
// spells out, each with an entry of its own: none reads as a separator or the text's end.
TEST(PlateKinds, FoldingTableAgreesWithFoldPlateChar)
{
    std::u16string expectedOwn = u"学挂警试超港澳领使应急民航";
    for (const std::u16string_view province : lookup::PlateTable::provinces())
        expectedOwn += province.front();
    std::u16string own;
    std::map<std::uint8_t, char32_t> owners;
    for (char32_t unit = 0; unit < 0x10000; ++unit) {
        const char32_t folded = lookup::foldPlateChar(unit);
        const std::uint8_t entry = lookup::kPlateEntryOfUnit[unit];
        if (folded == lookup::kDropped) {
            ASSERT_EQ(entry, lookup::kDroppedEntry) << std::hex << unsigned(unit);
        } else if (folded < 0x80) {
            ASSERT_EQ(entry, folded) << std::hex << unsigned(unit);
        } else if (entry != lookup::kOtherEntry) {
            ASSERT_GT(entry, lookup::kEndEntry) << std::hex << unsigned(unit);
            const auto [other, first] = owners.emplace(entry, unit);
            ASSERT_TRUE(first) << std::hex << unsigned(unit) << " and " << unsigned(other->second)
                               << " share entry " << unsigned(entry);
            own += char16_t(unit);
        }
    }
    std::ranges::sort(own);
    std::ranges::sort(expectedOwn);
    EXPECT_EQ(testing_utf8::utf8(own), testing_utf8::utf8(expectedOwn));
}

// Bytes that are not UTF-8 are told apart from those that are, by Unicode's table of
// well-formed sequences; a plate in good UTF-8 around them still reads.
TEST(PlateKinds, Utf8IsChecked)
{
    struct
    {
        const char *name;
        std::string_view bytes;
        bool wellFormed;
    } const cases[] = {
        {"plate",
         "\xE7\xB2\xA4"
         "BD12345",
         true},
        {"U+0800, the first of three bytes", "\xE0\xA0\x80", true},
        {"U+D7FF, just below the surrogates", "\xED\x9F\xBF", true},
        {"U+FFFF", "\xEF\xBF\xBF", true},
        {"U+10000, the first of four bytes", "\xF0\x90\x80\x80", true},
        {"U+10FFFF, the last", "\xF4\x8F\xBF\xBF", true},
        {"two bytes", "\xC2\xB7", true},
        {"NUL", std::string_view("\0", 1), true},
        {"overlong two bytes", "\xC0\x80", false},
        {"overlong three bytes", "\xE0\x80\x80", false},
        {"overlong four bytes", "\xF0\x80\x80\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead F5", "\xF5\x80\x80\x80", false},
        {"stray continuation", "\x80", false},
        {"plate cut short", "\xE7\xB2", false},
        {"a character cut short before a letter",
         "\xE7\xB2"
         "B12345",
         false},
        {"continuation missing in the third byte",
         "\xE7\xB2"
         "A"
         "B12345",
         false},
        {"plate then a bad byte",
         "\xE7\xB2\xA4"
         "B12345\xFF",
         false},
    };
    for (const auto &c : cases) {
        lookup::PlateFolder folder;
        EXPECT_EQ(folder.addUtf8(c.bytes), c.wellFormed) << c.name;
    }
    lookup::PlateFolder folder;
    ASSERT_TRUE(folder.addUtf8("\xE7\xB2\xA4"
                               "B\xE3\x80\x80\xEF\xBC\xA4\xC2\xB7"
                               "12345"));
    EXPECT_EQ(folder.read().kind, lookup::PlateKind::NewEnergy) << "粤B　Ｄ·12345";
}

INSTANTIATE_TEST_SUITE_P(Table, PlateKinds, testing::ValuesIn(kCases));

// The new-energy plate's size and power are fields of their own, which the command line's
// JSON gives apart from the name.
TEST(PlateKinds, NewEnergySizeAndPower)
{
    struct
    {
        std::u16string_view text;
        bool large, electric;
    } const cases[] = {{u"粤BD12345", false, true},
                       {u"粤BF12345", false, false},
                       {u"粤B12345D", true, true},
                       {u"粤B12345F", true, false}};
    for (const auto &c : cases) {
        const auto reading = readPlate(c.text);
        EXPECT_EQ(reading.kind, lookup::PlateKind::NewEnergy);
        EXPECT_EQ(reading.large, c.large);
        EXPECT_EQ(reading.electric, c.electric);
    }
}

// A text read in pieces, or far longer than any plate, reads as the whole does: the command
// line folds long lines as they stream in.
TEST(PlateKinds, PiecesAndLongTexts)
{
    lookup::PlateFolder folder;
    for (const std::u16string_view piece : {u"粤", u"    ", u"B·", u"D1", u"2345"})
        folder.add(piece);
    EXPECT_EQ(folder.read().kind, lookup::PlateKind::NewEnergy);

    std::u16string padded = u"粤" + std::u16string(100000, u' ') + u"B12345";
    EXPECT_TRUE(readPlate(padded).valid());
    EXPECT_EQ(readPlate(u"粤B" + std::u16string(100000, u'1')).problem, PlateProblem::TooLong);
    EXPECT_EQ(readPlate(std::u16string(100000, u'x')).problem, PlateProblem::NotAPlate);
}

// Every name a person may be shown with a province has that province's full name.
TEST(PlateKinds, ProvinceNames)
{
    EXPECT_EQ(lookup::provinceName(0), u"北京市");
    EXPECT_EQ(lookup::provinceName(18), u"广东省");
    EXPECT_EQ(lookup::provinceName(30), u"新疆维吾尔自治区");
    for (std::size_t i = 0; i < lookup::PlateTable::kProvinceCount; ++i) {
        const auto name = lookup::provinceName(i);
        EXPECT_TRUE(name.ends_with(u"省") || name.ends_with(u"市") || name.ends_with(u"自治区"))
            << "province " << i;
    }
}

} // namespace

// The page's two boxes: a whole plate shows its kind under its region lines; a text meant as
// a plate is told what is wrong; every other text answers as it always has.
TEST(PlateAnswers, PlaceBoxAndAddress)
{
    using Lines = std::vector<std::u16string>;
    const std::u16string yueB = u"粤B广东省（粤）深圳市";
    const Lines jingAll = {u"京A北京市（京）北京市", u"京B北京市（京）北京市", u"京C北京市（京）北京市",
                           u"京D北京市（京）北京市", u"京E北京市（京）北京市", u"京F北京市（京）北京市",
                           u"京G北京市（京）北京市", u"京H北京市（京）北京市", u"京J北京市（京）北京市",
                           u"京K北京市（京）北京市", u"京L北京市（京）北京市", u"京M北京市（京）北京市",
                           u"京Y北京市（京）北京市"};
    const Lines noResult = {std::u16string(lookup::NoResultText)};
    Lines withSuA = jingAll;
    withSuA.push_back(u"苏A江苏省（苏）南京市");
    struct
    {
        const char *name;
        std::u16string_view text;
        Lines placeBox;
        std::optional<Lines> address;
    } const cases[] = {
        {"new-energy plate",
         u"粤BD12345",
         {yueB, u"小型新能源汽车号牌（纯电动）"},
         Lines{yueB, u"小型新能源汽车号牌（纯电动）"}},
        {"with blanks and full width",
         u" 粤 Ｂ·12345 ",
         {yueB, u"普通汽车号牌"},
         Lines{yueB, u"普通汽车号牌"}},
        {"province only", u"WJ粤1006X", {u"武警号牌 广东省"}, Lines{u"武警号牌 广东省"}},
        {"no region", u"189001使", {u"使馆汽车号牌"}, Lines{u"使馆汽车号牌"}},
        {"office with no table line", u"京Z00000", {u"普通汽车号牌"}, Lines{u"普通汽车号牌"}},
        {"meant as a plate, too long",
         u"粤B123456",
         {yueB, u"不是有效号牌：号码位数过多"},
         Lines{yueB, u"不是有效号牌：号码位数过多"}},
        {"meant as a plate, O",
         u"粤B1O345",
         {yueB, u"不是有效号牌：序号不用字母O和I（可能是0和1）"},
         Lines{yueB, u"不是有效号牌：序号不用字母O和I（可能是0和1）"}},
        {"meant as a plate, no table line",
         u"京Z123456",
         {u"不是有效号牌：号码位数过多"},
         Lines{std::u16string(lookup::NoResultText), u"不是有效号牌：号码位数过多"}},
        // Short texts and places answer as before.
        {"plate start", u"京A", {u"京A北京市（京）北京市"}, Lines{u"京A北京市（京）北京市"}},
        {"short malformed plate", u"粤B123", noResult, Lines{yueB}},
        {"abbreviation alone", u"京", withSuA, jingAll},
        {"place", u"北京", jingAll, std::nullopt},
        {"place that matches nothing", u"火星", noResult, std::nullopt},
        {"digit second", u"粤1234567", noResult, noResult},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lookup::placeBoxAnswer(c.text), c.placeBox) << c.name;
        EXPECT_EQ(lookup::plateTextAnswer(c.text), c.address) << c.name;
    }
}
