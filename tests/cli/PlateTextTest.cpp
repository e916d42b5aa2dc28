// How a plate as people write it becomes the abbreviation and the letter of the window's
// plate query.
#include "PlateText.h"
#include "PlateTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using lookup::PlateTable;

namespace {

struct Case
{
    const char *name;
    std::u16string_view text;
    std::optional<char16_t> province; // nothing: not a plate
    // Expected exactly as typed, with no folding: b stays lower case and U+FF21 stays full-width.
    // A character beyond U+FFFF takes two units, so U+20000 is expected as D840 DC00. Empty both
    // for a plate with no letter yet and for a text that is no plate.
    std::u16string_view letter;
};

// GoogleTest finds this by argument-dependent lookup and shows the name for a failing case;
// without it the struct would be printed as raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class PlateText : public testing::TestWithParam<Case>
{
};

// The lone surrogate's literal is split because \xD800 directly followed by A would be read as one
// longer hex escape; its length of 3 counts 京, D800 and A.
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
    const auto plate = cli::parsePlate(c.text);
    ASSERT_EQ(plate.has_value(), c.province.has_value());
    if (!plate)
        return;
    // Both optionals hold a value here, so the expected unit can be viewed as a one-unit string.
    EXPECT_EQ(PlateTable::provinces()[plate->province], std::u16string_view(&*c.province, 1));
    EXPECT_EQ(plate->letter, c.letter);
    // The letter is a view into the text, where the parse found it.
    if (!c.letter.empty()) {
        // Equal text alone would also pass for a letter copied elsewhere.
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
        // A named string, because the letter checked below is a view into it.
        const std::u16string text = std::u16string(provinces[i]) + u"A1";
        const auto plate = cli::parsePlate(text);
        ASSERT_TRUE(plate) << i;
        // Two provinces sharing an abbreviation would fail here too, as one text cannot give both
        // indices.
        EXPECT_EQ(plate->province, i);
        EXPECT_EQ(plate->letter, u"A");
    }
    std::size_t starts = 0;
    // The counter is wider than 16 bits: a char16_t would wrap from 0xFFFF to 0 and the loop would
    // never end.
    for (char32_t c = 0; c <= 0xFFFF; ++c)
        starts += cli::provinceIndex(char16_t(c)).has_value();
    EXPECT_EQ(starts, provinces.size());
}

} // namespace
