// Both lookups as tables of named cases. Expected results are written as keys: a key names
// the one table line that starts with it ("粤B", "云A云南省（云）东川市"), and "京*" stands for
// every line of the 京 group; "-" is the no-result line.
#include "Lookups.h"
#include "PlateTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using lookup::NoResultText;
using lookup::PlateTable;

namespace {

enum class Kind { Plate, Place };

struct Case
{
    const char *name;
    Kind kind;
    std::u16string input; // province, or the place text
    std::u16string letters;
    std::u16string_view expected;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

std::vector<std::u16string> expand(std::u16string_view keys)
{
    std::vector<std::u16string> lines;
    if (keys == u"-")
        return {std::u16string(NoResultText)};
    while (!keys.empty()) {
        const auto end = keys.find(u' ');
        const auto key = keys.substr(0, end);
        keys = end == keys.npos ? std::u16string_view() : keys.substr(end + 1);
        if (key.size() == 2 && key[1] == u'*') {
            for (auto line : PlateTable::lines())
                if (line.front() == key.front())
                    lines.emplace_back(line);
            continue;
        }
        std::vector<std::u16string_view> hits;
        for (auto line : PlateTable::lines())
            if (line.starts_with(key))
                hits.push_back(line);
        if (hits.size() != 1)
            throw std::logic_error("a key must name exactly one line");
        lines.emplace_back(hits.front());
    }
    return lines;
}

std::u16string repeated(std::u16string_view piece, std::size_t times)
{
    std::u16string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

const std::u16string kLetterA =
    u"藏A 川A 鄂A 甘A 赣A 贵A 桂A 黑A 沪A 吉A 冀A 津A 晋A 京A 辽A 鲁A 蒙A 闽A 宁A 青A 琼A 陕A "
    u"苏A 皖A 湘A 新A 渝A 豫A 粤A 云A云南省（云）昆明市 云A云南省（云）东川市 浙A";
const std::u16string kWithQu = u"藏B 藏C 藏D 藏E 藏F 藏G 鄂P 桂H 黑L 黑P 晋J 琼E 陕V 渝* 粤X 粤Y 云S";
const std::u16string kWithDiqu = u"藏B 藏C 藏D 藏E 藏F 藏G 桂H 黑L 黑P 晋J 云S";
const std::u16string kWithZang = u"藏* 川U 川V 甘P 青C 青D 青E 青F 青G 青H 云R";

const Case kCases[] = {
    // Plate queries: province, letters.
    {"JingA", Kind::Plate, u"京", u"A", u"京A"},
    {"LetterIsUpperCased", Kind::Plate, u"京", u"a", u"京A"},
    {"TypicalRequest", Kind::Plate, u"粤", u"b", u"粤B"},
    {"TwoYunALinesInTableOrder", Kind::Plate, u"云", u"A", u"云A云南省（云）昆明市 云A云南省（云）东川市"},
    {"ProvinceAloneAlsoFindsPlaces", Kind::Plate, u"京", u"", u"京* 苏A"},
    {"ZangAloneAcrossGroups", Kind::Plate, u"藏", u"", kWithZang},
    {"LetterAloneFindsEveryALine", Kind::Plate, u"", u"A", kLetterA},
    {"LowerLetterAlone", Kind::Plate, u"", u"a", kLetterA},
    {"TwoLettersMatchNothing", Kind::Plate, u"京", u"AB", u"-"},
    {"BothEmpty", Kind::Plate, u"", u"", u"-"},
    {"LabelTypedInChooserIsNotStripped", Kind::Plate, u"黑龙江省(黑)", u"", u"黑*"},
    {"WholeLineTypedMatchesItself", Kind::Plate, u"蒙M\u3000内蒙古（蒙）\u3000阿拉善盟", u"", u"蒙M"},
    {"TrailingBlankIsPartOfTheLine", Kind::Plate, u"云S云南省（云）临沧地区 ", u"", u"云S"},
    {"FullWidthLetterIsNotFolded", Kind::Plate, u"京", u"\uFF21", u"-"},
    {"FullWidthLowerIsNotFolded", Kind::Plate, u"京", u"\uFF41", u"-"},
    {"CombiningMarkIsNotDropped", Kind::Plate, u"京", u"A\u0301", u"-"},
    {"LoneHighSurrogate", Kind::Plate, u"京", u"\xD800", u"-"},
    {"LoneLowSurrogateAsProvince", Kind::Plate, u"\xDC00", u"", u"-"},
    {"EmbeddedNul", Kind::Plate, u"京", std::u16string(u"A\0", 2), u"-"},
    {"NulAlone", Kind::Plate, std::u16string(1, u'\0'), u"", u"-"},
    {"RightToLeftMarkBeforeProvince", Kind::Plate, u"\u200F京", u"A", u"-"},
    {"EmojiLetter", Kind::Plate, u"京", u"\U0001F697", u"-"},
    {"HugePaste", Kind::Plate, u"京", repeated(u"a", 100000), u"-"},
    {"HugePasteOfTheProvince", Kind::Plate, repeated(u"京", 100000), u"", u"-"},

    // Place queries: the administrative words are removed from the input only.
    {"Beijing", Kind::Place, u"北京", u"", u"京*"},
    {"ShiIsRemoved", Kind::Place, u"北京市", u"", u"京*"},
    {"DiquAloneIsEmpty", Kind::Place, u"地区", u"", u"-"},
    {"ShengAloneIsEmpty", Kind::Place, u"省", u"", u"-"},
    {"EmptyPlace", Kind::Place, u"", u"", u"-"},
    {"SichuanProvince", Kind::Place, u"四川省", u"", u"藏H 川*"},
    {"FullWidthParenthesesRemoved", Kind::Place, u"（黑）", u"", u"黑*"},
    {"AsciiParenthesesKept", Kind::Place, u"(黑)", u"", u"黑*"},
    {"HeilongjiangLabelLosesSheng", Kind::Place, u"黑龙江省(黑)", u"", u"-"},
    {"Heilongjiang", Kind::Place, u"黑龙江省", u"", u"黑*"},
    {"Jin", Kind::Place, u"津", u"", u"津*"},
    {"LeadingBlankMatchesInsideLabel", Kind::Place, u" 津", u"", u"津*"},
    {"BracketedJinLeavesBlank", Kind::Place, u"（ 津）", u"", u"津*"},
    {"Lincang", Kind::Place, u"临沧地区", u"", u"云S"},
    {"LincangTrailingBlank", Kind::Place, u"临沧地区 ", u"", u"-"},
    {"ShiquBecomesQu", Kind::Place, u"市区", u"", kWithQu},
    {"RemovalsRunOnceInOrder", Kind::Place, u"地市区", u"", kWithDiqu},
    {"ShengRemovalCanMakeDiquThatIsRemoved", Kind::Place, u"地省区", u"", u"-"},
    {"DiquRemovalDoesNotRescan", Kind::Place, u"地地区区", u"", kWithDiqu},
    {"Dongchuan", Kind::Place, u"东川", u"", u"云A云南省（云）东川市 云V"},
    {"Qingdao", Kind::Place, u"青岛", u"", u"鲁B 鲁U"},
    {"Zengbu", Kind::Place, u"增补", u"", u"鲁U 鲁V"},
    {"LetterA", Kind::Place, u"A", u"", kLetterA},
    {"LetterLowerA", Kind::Place, u"a", u"", kLetterA},
    {"Alashan", Kind::Place, u"阿拉善盟", u"", u"蒙M"},
    {"FullWidthCommaKept", Kind::Place, u"长兴、横沙", u"", u"沪R"},
    {"PlacePasteOfShiIsEmpty", Kind::Place, repeated(u"市", 100000), u"", u"-"},
    {"PlaceHugePaste", Kind::Place, repeated(u"北京", 50000), u"", u"-"},
    {"PlaceNul", Kind::Place, std::u16string(u"北京\0", 3), u"", u"-"},
    {"PlaceLoneSurrogateBetween", Kind::Place, u"北\xD800京", u"", u"-"},
    {"PlaceCombiningMark", Kind::Place, u"北京\u0301", u"", u"-"},
};

} // namespace

class Lookup : public testing::TestWithParam<Case>
{
};

TEST_P(Lookup, GivesTheExpectedLinesAsStored)
{
    const Case &c = GetParam();
    const auto result =
        c.kind == Kind::Plate ? lookup::LookupByPlate(c.input, c.letters) : lookup::LookupByPlace(c.input);
    const auto expected = expand(c.expected);
    ASSERT_EQ(result.size(), expected.size());
    for (std::size_t i = 0; i < result.size(); ++i)
        EXPECT_TRUE(result[i] == expected[i]) << "result line " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, Lookup, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LookupSearchText, RemovalsAndUpperCasing)
{
    EXPECT_EQ(lookup::placeSearchText(u"四川省"), u"四川");
    EXPECT_EQ(lookup::placeSearchText(u"地市区"), u"地区");
    EXPECT_EQ(lookup::placeSearchText(u"地省区"), u"");
    EXPECT_EQ(lookup::placeSearchText(u"（a市）(b)"), u"A(B)");
    EXPECT_EQ(lookup::plateSearchText(u"粤", u"bｂz"), u"粤BｂZ");
    EXPECT_EQ(lookup::upperAscii(u"az{`@AZ"), u"AZ{`@AZ");
}

// The scan runs over any source of lines: here a fixture whose lines have lower-case letters,
// a duplicate, and the search text twice in one line.
TEST(LookupScan, OtherSourcesAreFoldedAndReportedOnceEachInOrder)
{
    const std::vector<std::u16string> source = {u"abcab", u"xyz", u"cAB", u"cAB", u"", u"a"};
    std::vector<std::u16string> seen;
    const auto count =
        lookup::scanLines(u"AB", source, [&](const std::u16string &line) { seen.push_back(line); });
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"abcab", u"cAB", u"cAB"}));

    seen.clear();
    EXPECT_EQ(lookup::scanLines(u"", source, [&](const std::u16string &line) { seen.push_back(line); }), 0u);
    EXPECT_TRUE(seen.empty());
    // A lower-case search text is never formed by the lookups; the scan compares as given.
    EXPECT_EQ(lookup::scanLines(u"ab", source, [](const std::u16string &) {}), 0u);
}

TEST(LookupNoResult, IsTheExactText)
{
    EXPECT_EQ(NoResultText, u"对不起,没有查到您要的信息");
    EXPECT_EQ(NoResultText[3], u',');
}
