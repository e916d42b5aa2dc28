// How a plate as people write it becomes the abbreviation and the letter of the window's
// plate query, and what the command line and the web page answer for it.
#include "PlateText.h"
#include "Lookups.h"
#include "PlateTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using lookup::PlateTable;

namespace {

struct Case
{
    const char *name;
    std::u16string_view text;
    std::optional<char16_t> province; // nothing: not a plate
    std::u16string_view letter;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class PlateText : public testing::TestWithParam<Case>
{
};

const Case kCases[] = {
    {"plain", u"粤B12345", u'粤', u"B"},
    {"middle dot", u"粤B·12345", u'粤', u"B"},
    {"blanks and lower case", u"粤 b 12345", u'粤', u"b"},
    {"dash inside the number", u"粤B-D12345", u'粤', u"B"},
    {"beginning only", u"粤b", u'粤', u"b"},
    {"abbreviation alone", u"粤", u'粤', u""},
    {"separators only", u"粤 \t\u3000·•-.", u'粤', u""},
    {"every separator before the letter", u"京 \t\u3000·•-.A1", u'京', u"A"},
    {"digit as letter", u"京12345", u'京', u"1"},
    {"full-width letter", u"京\uFF21", u'京', u"\uFF21"},
    {"abbreviation as letter", u"粤粤B", u'粤', u"粤"},
    {"other dot is a letter", u"京\u30FBA", u'京', u"\u30FB"},
    {"surrogate pair is one letter", u"京\U00020000A", u'京', u"\U00020000"},
    {"lone high surrogate",
     std::u16string_view(u"京\xD800"
                         u"A",
                         3),
     u'京', std::u16string_view(u"\xD800", 1)},
    {"high surrogate at the end", std::u16string_view(u"京\xD840", 2), u'京',
     std::u16string_view(u"\xD840", 1)},
    {"empty", u"", std::nullopt, u""},
    {"blank first", u" 粤B12345", std::nullopt, u""},
    {"letter first", u"B粤12345", std::nullopt, u""},
    {"not an abbreviation", u"中A12345", std::nullopt, u""},
    {"province name", u"广东B12345", std::nullopt, u""},
    {"separator first", u"·粤B", std::nullopt, u""},
};

TEST_P(PlateText, Parses)
{
    const Case &c = GetParam();
    const auto plate = lookup::parsePlate(c.text);
    ASSERT_EQ(plate.has_value(), c.province.has_value());
    if (!plate)
        return;
    EXPECT_EQ(PlateTable::provinces()[plate->province], std::u16string_view(&*c.province, 1));
    EXPECT_EQ(plate->letter, c.letter);
    // The letter is a view into the text, where the parse found it.
    if (!c.letter.empty()) {
        EXPECT_GE(plate->letter.data(), c.text.data());
        EXPECT_LE(plate->letter.data() + plate->letter.size(), c.text.data() + c.text.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlateText, testing::ValuesIn(kCases));

TEST(PlateTextProvinces, EveryAbbreviationStartsAPlateAndNothingElseDoes)
{
    const auto &provinces = PlateTable::provinces();
    for (std::size_t i = 0; i < provinces.size(); ++i) {
        ASSERT_EQ(provinces[i].size(), 1u);
        const std::u16string text = std::u16string(provinces[i]) + u"A1";
        const auto plate = lookup::parsePlate(text);
        ASSERT_TRUE(plate) << i;
        EXPECT_EQ(plate->province, i);
        EXPECT_EQ(plate->letter, u"A");
    }
    std::size_t starts = 0;
    for (char32_t c = 0; c <= 0xFFFF; ++c)
        starts += lookup::provinceIndex(char16_t(c)).has_value();
    EXPECT_EQ(starts, provinces.size());
}

// A written plate's answer: an abbreviation alone gives its province's own lines, never the
// lines of other provinces that mention it (苏A江苏省（苏）南京市 for 京); with a letter, the
// window's plate query.
struct TextCase
{
    const char *name;
    std::u16string_view text;
    std::optional<std::vector<std::u16string_view>> lines; // nothing: not a plate
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

const std::vector<std::u16string_view> kJing = {
    u"京A北京市（京）北京市", u"京B北京市（京）北京市", u"京C北京市（京）北京市", u"京D北京市（京）北京市",
    u"京E北京市（京）北京市", u"京F北京市（京）北京市", u"京G北京市（京）北京市", u"京H北京市（京）北京市",
    u"京J北京市（京）北京市", u"京K北京市（京）北京市", u"京L北京市（京）北京市", u"京M北京市（京）北京市",
    u"京Y北京市（京）北京市"};
const std::vector<std::u16string_view> kShenzhen = {u"粤B广东省（粤）深圳市"};
const std::vector<std::u16string_view> kNone = {lookup::NoResultText};

const TextCase kTextCases[] = {
    {"province alone", u"京", kJing},
    {"province and separators", u"京·", kJing},
    {"whole plate", u"粤B12345", kShenzhen},
    {"middle dot", u"粤B·12345", kShenzhen},
    {"lower-case beginning", u"粤b", kShenzhen},
    {"letter matching nothing", u"京Z00000", kNone},
    {"province named in full", u"广东B12345", std::nullopt},
    {"empty", u"", std::nullopt},
};

class PlateTextAnswer : public testing::TestWithParam<TextCase>
{
};

TEST_P(PlateTextAnswer, AnswersAsTheCommandLine)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(lookup::LookupByPlateText(c.text), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Table, PlateTextAnswer, testing::ValuesIn(kTextCases));

// The province-alone answer is every province's own lines: together, the table once over.
TEST(PlateTextAnswer, ProvincesAloneShareOutTheTable)
{
    std::size_t lines = 0;
    for (std::size_t i = 0; i < PlateTable::kProvinceCount; ++i) {
        const auto own = lookup::LookupByProvince(i);
        ASSERT_FALSE(own.empty()) << i;
        for (const auto line : own)
            EXPECT_EQ(line.front(), PlateTable::provinces()[i].front());
        lines += own.size();
    }
    EXPECT_EQ(lines, PlateTable::lineCount());
}

} // namespace
