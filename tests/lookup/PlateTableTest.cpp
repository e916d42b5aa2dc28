// The table's integrity: content, order and the published quirks, checked against an
// independent description of each group (label and letters in table order).
#include "PlateTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using lookup::PlateTable;

namespace {

struct Group
{
    std::u16string_view abbr;
    std::u16string_view label;
    std::u16string_view letters; // in table order
};

constexpr Group kGroups[] = {
    {u"藏", u"西藏（藏）", u"ABCDEFGHJ"},
    {u"川", u"四川省（川）", u"ABCDEFHJKLMNPQRSTUVWXYZ"},
    {u"鄂", u"湖北省（鄂）", u"ABCDEFGHJKLMNPQRS"},
    {u"甘", u"甘肃省（甘）", u"ABCDEFGHJKLMNP"},
    {u"赣", u"江西省（赣）", u"ABCDEFGHJKLM"},
    {u"贵", u"贵州省（贵）", u"ABCDEFGHJ"},
    {u"桂", u"广西壮族（桂）", u"ABCDEFGHJKLMNPR"},
    {u"黑", u"黑龙江省(黑)", u"ABCDEFGHJKLMNPR"},
    {u"沪", u"上海市（沪）", u"ABCDR"},
    {u"吉", u"吉林省（吉）", u"ABCDEFGHJK"},
    {u"冀", u"河北省（冀）", u"ABCDEFGHJRST"},
    {u"津", u"天津市（ 津）", u"ABCDEFGH"},
    {u"晋", u"山西省（晋）", u"ABCDEFHJKLM"},
    {u"京", u"北京市（京）", u"ABCDEFGHJKLMY"},
    {u"辽", u"辽宁省（辽）", u"ABCDEFGHJKLMNP"},
    {u"鲁", u"山东省（鲁）", u"ABCDEFGHJKLMNPQRSUVY"},
    {u"蒙", u"内蒙古（蒙）", u"ABCDEFGHJKLM"},
    {u"闽", u"福建省（闽）", u"ABCDEFGHJK"},
    {u"宁", u"宁夏回族（宁）", u"ABCDE"},
    {u"青", u"青海省（青）", u"ABCDEFGH"},
    {u"琼", u"海南省（琼）", u"ABCDE"},
    {u"陕", u"陕西省（陕）", u"ABCDEFGHJKV"},
    {u"苏", u"江苏省（苏）", u"ABCDEFGHJKLMN"},
    {u"皖", u"安徽省（皖）", u"ABCDEFGHJKLMNPQRS"},
    {u"湘", u"湖南省（湘）", u"ABCDEFGHJKLMNU"},
    {u"新", u"新疆维吾尔（新）", u"ABCDEFGHJKLMNPQR"},
    {u"渝", u"重庆市（渝）", u"ABCFGH"},
    {u"豫", u"河南省（豫）", u"ABCDEFGHJKLMNPQRSU"},
    {u"粤", u"广东省（粤）", u"ABCDEFGHJKLMNPQRSTUVWXYZ"},
    {u"云", u"云南省（云）", u"AAVCDEFGHJKLMNPQRS"},
    {u"浙", u"浙江省（浙）", u"ABCDEFGHJKL"},
};

std::string u8(std::u16string_view s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? std::string(1, char(c)) : "\\u" + std::to_string(unsigned(c));
    return out;
}

} // namespace

TEST(PlateTable, CountFirstAndLast)
{
    EXPECT_EQ(PlateTable::lineCount(), 395u);
    EXPECT_EQ(PlateTable::lines().size(), 395u);
    EXPECT_EQ(PlateTable::line(0), u"藏A西藏（藏）拉萨市");
    EXPECT_EQ(PlateTable::line(394), u"浙L浙江省（浙）舟山市");
}

TEST(PlateTable, EachGroupHasItsLabelAndLettersInOrder)
{
    std::size_t i = 0;
    for (const Group &g : kGroups) {
        for (char16_t letter : g.letters) {
            ASSERT_LT(i, PlateTable::lineCount());
            const auto line = PlateTable::line(i);
            SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + u8(line));
            EXPECT_EQ(line.substr(0, 1), g.abbr);
            EXPECT_EQ(line[1], letter);
            // 蒙M alone has an ideographic space after the letter and after the label.
            const std::size_t labelAt = line.substr(0, 2) == u"蒙M" ? 3 : 2;
            EXPECT_EQ(line.substr(labelAt, g.label.size()), g.label);
            EXPECT_GT(line.size(), labelAt + g.label.size()) << "no place";
            ++i;
        }
    }
    EXPECT_EQ(i, PlateTable::lineCount());
}

TEST(PlateTable, KeepsItsQuirksExactly)
{
    const auto &lines = PlateTable::lines();
    auto has = [&](std::u16string_view line) { return std::ranges::count(lines, line) == 1; };
    EXPECT_TRUE(has(u"蒙M\u3000内蒙古（蒙）\u3000阿拉善盟"));
    EXPECT_TRUE(has(u"云S云南省（云）临沧地区 "));
    EXPECT_TRUE(has(u"黑L黑龙江省(黑)松花江地区（已并入哈尔滨市，车牌未改）"));
    EXPECT_TRUE(has(u"津H天津市（ 津）天津市"));
    EXPECT_TRUE(has(u"沪R上海市（沪）崇明、长兴、横沙"));
    // The two 云A lines, 昆明市 first, then 云V.
    const auto kunming = std::ranges::find(lines, u"云A云南省（云）昆明市");
    ASSERT_NE(kunming, lines.end());
    EXPECT_EQ(kunming[1], u"云A云南省（云）东川市");
    EXPECT_EQ(kunming[2], u"云V云南省（云）东川市");
}

TEST(PlateTable, LinesAreTenToTwentyNineCharactersWithoutBreaks)
{
    std::set<std::u16string_view> longest;
    for (auto line : PlateTable::lines()) {
        EXPECT_GE(line.size(), 10u) << u8(line);
        EXPECT_LE(line.size(), 29u) << u8(line);
        EXPECT_EQ(line.find_first_of(u"\r\n"), std::u16string_view::npos) << u8(line);
        // The letter is A-Z without I and O.
        EXPECT_TRUE(line[1] >= u'A' && line[1] <= u'Z' && line[1] != u'I' && line[1] != u'O') << u8(line);
        if (line.size() == 29)
            longest.insert(line.substr(0, 2));
    }
    EXPECT_EQ(longest, (std::set<std::u16string_view>{u"川N", u"川P"}));
    EXPECT_EQ(std::ranges::min(PlateTable::lines(), {}, &std::u16string_view::size).size(), 10u);
}

TEST(PlateTable, ProvinceListIsEveryGroupInTheChoosersOrder)
{
    const auto &provinces = PlateTable::provinces();
    const std::u16string_view order = u"京沪津冀晋蒙辽吉黑苏浙皖闽赣鲁豫鄂湘粤桂琼渝川贵云藏陕甘青宁新";
    ASSERT_EQ(provinces.size(), 31u);
    for (std::size_t i = 0; i < provinces.size(); ++i)
        EXPECT_EQ(provinces[i], order.substr(i, 1)) << "entry " << i;
    std::set<std::u16string_view> fromGroups;
    for (const Group &g : kGroups)
        fromGroups.insert(g.abbr);
    EXPECT_EQ(std::set<std::u16string_view>(provinces.begin(), provinces.end()), fromGroups);
}
