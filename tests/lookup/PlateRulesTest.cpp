// The sets the reader, its diagnosis and the finder make from the one table of shapes and the
// one list of separators and fold ranges, against the plate rules written out here; and the
// answers that only those made sets decide, for texts no other test reads. A slip in making a
// set would otherwise change a set nothing looks at, or the answer of a rare text.
#include "PlateFolding.h"
#include "PlateKinds.h"
#include "PlateShapes.h"
#include "PlateText.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

namespace shapes = lookup::shapes;
using testing_utf8::utf8;

// The characters a shape spells out, in the order the shapes first do: the order the typing
// reader's list of next characters keeps for them.
TEST(PlateRules, LiteralsAreWhatTheShapesSpellOut)
{
    EXPECT_EQ(utf8(shapes::kLiterals), utf8(u"学挂警试超粤Z港澳领使X应急SWJ民航"));
}

// A suffix is what ends a plate and no serial holds: the X and S that end an emergency
// motorcycle's plate are letters of its number, not suffixes.
TEST(PlateRules, SuffixesAndWhereTheyAreBound)
{
    std::string suffixes;
    for (const std::u16string_view suffix : shapes::kSuffixes)
        suffixes.append(utf8(suffix)).append(" ");
    EXPECT_EQ(suffixes, "学 挂 警 试 超 港 澳 领 使 应急 ");

    std::string bound;
    for (const shapes::BoundSuffix &b : shapes::kBoundSuffixes)
        bound.append(utf8(b.suffix)).append(" after ").append(utf8(b.start)).append("; ");
    EXPECT_EQ(bound, "港 after 粤Z; 澳 after 粤Z; ");
}

// The families the diagnosis knows by their first characters: the lengths each takes, and
// whether the rules of a serial apply after its start.
TEST(PlateRules, FamiliesByTheirOpening)
{
    // Appended piece by piece: GCC 12 warns wrongly of overlapping copies in "…" + std::string.
    std::string families;
    for (const shapes::LiteralFamily &f : shapes::kLiteralFamilies) {
        families.append(utf8(f.start)).append(":");
        for (unsigned n = 0; n < 32; ++n) {
            if (f.lengths >> n & 1)
                families.append(" ").append(std::to_string(n));
        }
        if (f.serialFrom == std::u16string_view::npos)
            families.append(" no serial; ");
        else
            families.append(" serial from ").append(std::to_string(f.serialFrom)).append("; ");
    }
    EXPECT_EQ(families, "粤Z: 7 serial from 2; 使: 7 no serial; 应急: 7 no serial; WJ: 7 8 no serial; "
                        "民航: 7 serial from 2; ");

    std::string openings;
    for (const shapes::ClassOpening &o : shapes::kClassOpenings) {
        openings.append(utf8(shapes::kShapes[o.shape].pattern)).append(": ");
        if (o.suffix.empty())
            openings.append("its first ").append(std::to_string(o.opening)).append("; ");
        else
            openings.append(utf8(o.suffix)).append(" after a ").append(1, char(o.firstSort)).append("; ");
    }
    EXPECT_EQ(openings, "nddddd使: 使 after a d; mlddddd: its first 3; ");

    // An abbreviation opens plates of seven and eight characters, their serial from the third.
    const shapes::ShapeTables &tables = shapes::shapeTables();
    for (const std::u16string_view abbreviation : lookup::PlateTable::provinces()) {
        const std::uint8_t entry = lookup::kPlateEntryOfUnit[abbreviation.front()];
        EXPECT_EQ(tables.openingLengths[entry], 1u << 7 | 1u << 8) << utf8(abbreviation);
        EXPECT_EQ(tables.openingSerialFrom[entry], 2) << utf8(abbreviation);
    }
}

// Every character of the BMP folds as the rules say: the seven separators are dropped (a tab
// never inside a plate in running text), lower case and full width become ASCII, and nothing
// else changes.
TEST(PlateRules, SeparatorsAndFoldRanges)
{
    constexpr std::u16string_view kSeparators = u" \t\u3000\u00B7\u2022-.";
    const struct
    {
        char32_t first, last, to;
    } kRanges[] = {{U'a', U'z', U'A'},
                   {U'\uFF10', U'\uFF19', U'0'},
                   {U'\uFF21', U'\uFF3A', U'A'},
                   {U'\uFF41', U'\uFF5A', U'A'}};
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const bool separator = kSeparators.find(char16_t(c)) != std::u16string_view::npos;
        char32_t folded = separator ? lookup::kDropped : c;
        for (const auto &range : kRanges)
            folded = c >= range.first && c <= range.last ? c - range.first + range.to : folded;
        ASSERT_EQ(lookup::foldPlateChar(c), folded) << std::hex << unsigned(c);
        ASSERT_EQ(lookup::isPlateSeparator(char16_t(c)), separator) << std::hex << unsigned(c);
        ASSERT_EQ(lookup::isPlateSeparatorInText(c), separator && c != U'\t') << std::hex << unsigned(c);
    }
    EXPECT_EQ(lookup::foldPlateChar(0x1F600), 0xFFFFu);
}

// Only 领 and 急 end a plate that opens with an abbreviation and names no office (粤12345领,
// 京X2345应急): the command line reads a usual plate whole only when it ends with one of them.
TEST(PlateRules, WhatEndsAPlateAnsweredByItsKind)
{
    std::u16string ends;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (lookup::mayEndPlateAnsweredByKind(char16_t(c)))
            ends += char16_t(c);
    }
    EXPECT_EQ(utf8(ends), utf8(u"急领")); // in code point order
}

struct Case
{
    const char *name;
    std::u16string_view text;
    std::string_view code; // the kind's code for a valid plate, else the problem's
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class PlateDiagnosis : public testing::TestWithParam<Case>
{
};

const Case kDiagnoses[] = {
    // Eight characters from an abbreviation on: only with an energy letter third or last, or
    // 应急 last, is the length right.
    {"energy letter last, O in the serial", u"粤B1O345D", "letter-o-or-i"},
    {"eight, last letter no energy letter", u"粤B1O345Z", "too-long"},
    {"energy letter third, O after it", u"粤BDO1234", "letter-o-or-i"},
    {"energy letter last, three letters", u"粤BAB123D", "too-many-letters"},
    {"应急 last, X second, O in the serial", u"粤X1O34应急", "letter-o-or-i"},
    {"应急 last, an office letter", u"粤B1O34应急", "letter-o-or-i"},
    {"half of 应急", u"粤B1234应X", "too-long"},
    // The serial after the abbreviation and the next character, suffix aside.
    {"Hong Kong after 粤Z, O in the serial", u"粤Z1O34港", "letter-o-or-i"},
    {"Hong Kong after 粤Z, three letters", u"粤ZABC1港", "too-many-letters"},
    {"consulate without office, O", u"粤1O345领", "letter-o-or-i"},
    {"coach, O", u"京A1O34学", "letter-o-or-i"},
    // Families known by the characters they open with.
    {"civil aviation, short", u"民航B901", "too-short"},
    {"civil aviation, long", u"民航B90123", "too-long"},
    {"civil aviation, three letters", u"民航BAC12", "too-many-letters"},
    {"民 without 航", u"民A12345", "not-a-plate"},
    {"armed police, a digit short", u"WJ粤100", "too-short"},
    {"armed police, no serial to break", u"WJ粤1O06X", "unknown-shape"},
    {"W without J", u"W1234567", "not-a-plate"},
    {"embassy, earlier form, short", u"使21400", "too-short"},
    {"embassy, earlier form, long", u"使2140011", "too-long"},
    {"embassy, earlier form, no serial to break", u"使O14001", "unknown-shape"},
    {"emergency motorcycle, long", u"应急粤1234X", "too-long"},
    {"emergency motorcycle, no serial to break", u"应急粤1O3X", "unknown-shape"},
    // Families known by a class they open with.
    {"embassy, short", u"18900使", "too-short"},
    {"embassy, O", u"1O9001使", "unknown-shape"},
    {"embassy, longer than any plate", u"11189001使", "not-a-plate"},
    {"military, long", u"VA123456", "too-long"},
    {"military, letter third", u"VAB12345", "not-a-plate"},
    {"military, O", u"VA1O345", "unknown-shape"},
};

TEST_P(PlateDiagnosis, TellsWhatIsWrong)
{
    const Case &c = GetParam();
    const lookup::PlateReading reading = lookup::readPlate(c.text);
    EXPECT_EQ(reading.valid() ? lookup::kindCode(reading.kind) : lookup::problemCode(reading.problem),
              c.code);
}

INSTANTIATE_TEST_SUITE_P(Table, PlateDiagnosis, testing::ValuesIn(kDiagnoses));

} // namespace
