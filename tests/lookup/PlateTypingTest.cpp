// A plate as it is typed: what may come next, which lengths are left, and where and why a
// text stops being able to become a plate.
#include "PlateCases.h"
#include "PlateKinds.h"
#include "PlateTyping.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using lookup::PlateProblem;
using lookup::typing;
using lookup::TypingState;

namespace {

// The abbreviations in the table's order.
constexpr std::u16string_view kAbbreviations =
    u"京沪津冀晋蒙辽吉黑苏浙皖闽赣鲁豫鄂湘粤桂琼渝川贵云藏陕甘青宁新";

std::string utf8(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::uint32_t lengths(std::initializer_list<int> of)
{
    std::uint32_t bits = 0;
    for (const int n : of)
        bits |= std::uint32_t(1) << n;
    return bits;
}

} // namespace

TEST(PlateTyping, CharactersInOneOrder)
{
    EXPECT_EQ(utf8(lookup::plateCharacters()),
              utf8(std::u16string(kAbbreviations) +
                   u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789学挂警试超港澳领使应急民航"));
}

// Every valid plate of the reader's table, typed a code unit at a time: each character was
// allowed where it came, no prefix is impossible, and a prefix is whole exactly when the
// reader calls it a plate.
TEST(PlateTyping, EveryPrefixOfAValidPlate)
{
    for (const plates::Case &c : plates::kCases) {
        if (!lookup::readPlate(c.text).valid())
            continue;
        SCOPED_TRACE(c.name);
        for (std::size_t end = 0; end <= c.text.size(); ++end) {
            const std::u16string_view prefix = c.text.substr(0, end);
            SCOPED_TRACE(utf8(prefix));
            const lookup::Typing t = typing(prefix);
            ASSERT_NE(t.state, TypingState::Impossible);
            const lookup::PlateReading reading = lookup::readPlate(prefix);
            EXPECT_EQ(t.state == TypingState::Whole, reading.valid());
            EXPECT_EQ(t.reading.valid(), reading.valid());
            if (reading.valid()) {
                EXPECT_EQ(t.reading.kind, reading.kind);
            }
            if (end == c.text.size())
                break;
            const char32_t next = lookup::foldPlateChar(c.text[end]);
            if (next != lookup::kDropped) {
                EXPECT_NE(t.next.find(char16_t(next)), std::u16string::npos) << "next: " << utf8(t.next);
            }
        }
    }
}

TEST(PlateTyping, WhatMayComeNext)
{
    struct
    {
        const char *name;
        std::u16string_view text;
        TypingState state;
        std::u16string next;       // exactly, unless `has` or `lacks` are given
        std::u16string_view has;   // each of these is in next
        std::u16string_view lacks; // none of these is
        std::uint32_t lengths;
    } const cases[] = {
        {"nothing yet", u"", TypingState::Partial,
         std::u16string(kAbbreviations) + u"BCEGHJKLNQSVWZ123使应民", u"", u"", lengths({7, 8})},
        {"separators only", u" ·\u3000", TypingState::Partial,
         std::u16string(kAbbreviations) + u"BCEGHJKLNQSVWZ123使应民", u"", u"", lengths({7, 8})},
        {"an abbreviation", u"京", TypingState::Partial, u"", u"ABIOXZ0129", u"港学京", lengths({7, 8})},
        {"粤Z and four: 港 and 澳", u"粤Z1234", TypingState::Partial, u"", u"港澳学挂警试超领5Z", u"IO",
         lengths({7, 8})},
        {"another office: no 港 or 澳", u"京A1234", TypingState::Partial, u"", u"学挂警试超领5Z", u"港澳IO",
         lengths({7, 8})},
        {"the fifth character: no suffix yet", u"京A123", TypingState::Partial, u"", u"4Z", u"学挂警港",
         lengths({7, 8})},
        {"an ordinary plate may grow into a large new-energy one", u"粤B12345", TypingState::Whole,
         u"ABCDEFGHJK", u"", u"", lengths({7, 8})},
        {"two letters in the serial", u"京AB1C2", TypingState::Partial, u"0123456789学挂警试超领", u"", u"",
         lengths({7})},
        {"a large new-energy plate is the longest", u"粤B12345D", TypingState::Whole, u"", u"", u"",
         lengths({8})},
        {"small new-energy, then a letter or a digit", u"粤BD", TypingState::Partial, u"", u"AZ19", u"IO",
         lengths({7, 8})},
        {"应 needs 急", u"应", TypingState::Partial, u"急", u"", u"", lengths({7})},
        {"WJ: a province or digits", u"wj", TypingState::Partial,
         std::u16string(kAbbreviations) + u"0123456789", u"", u"", lengths({7, 8})},
        {"民航: the serial", u"民航", TypingState::Partial, u"ABCDEFGHJKLMNPQRSTUVWXYZ0123456789", u"", u"",
         lengths({7})},
        {"embassy digits: 使 last", u"189001", TypingState::Partial, u"使", u"", u"", lengths({7})},
        {"使 first: 1 to 3", u"使", TypingState::Partial, u"123", u"", u"", lengths({7})},
        {"full width and lower case are folded", u"粤ｂ１２３４５", TypingState::Whole, u"", u"DF", u"",
         lengths({7, 8})},
        {"a separator after the plate", u"粤B12345·", TypingState::Whole, u"", u"D", u"", lengths({7, 8})},
        {"emergency with its province", u"京X2345应", TypingState::Partial, u"急", u"", u"", lengths({8})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const lookup::Typing t = typing(c.text);
        EXPECT_EQ(t.state, c.state);
        EXPECT_EQ(t.lengths, c.lengths);
        EXPECT_EQ(t.from, 0u);
        EXPECT_EQ(t.problem, PlateProblem::None);
        if (c.has.empty() && c.lacks.empty()) {
            EXPECT_EQ(utf8(t.next), utf8(c.next));
        }
        for (const char16_t h : c.has)
            EXPECT_NE(t.next.find(h), std::u16string::npos)
                << utf8(std::u16string(1, h)) << " in " << utf8(t.next);
        for (const char16_t l : c.lacks)
            EXPECT_EQ(t.next.find(l), std::u16string::npos)
                << utf8(std::u16string(1, l)) << " in " << utf8(t.next);
    }
}

TEST(PlateTyping, WhereAndWhyItCannotBecomeAPlate)
{
    struct
    {
        const char *name;
        std::u16string_view text;
        std::size_t from;
        PlateProblem problem;
    } const cases[] = {
        {"a word", u"abc", 0, PlateProblem::NotAPlate},
        {"a military plate's start, then no digit", u"hello", 2, PlateProblem::UnknownShape},
        {"emoji first", u"😀粤B12345", 0, PlateProblem::NotAPlate},
        {"I in the serial", u"京AI", 2, PlateProblem::LetterOOrI},
        {"O after separators, counted as given", u"京 A·O", 4, PlateProblem::LetterOOrI},
        {"a third letter", u"京ABCD", 4, PlateProblem::TooManyLetters},
        {"a third letter, full width", u"京AＢ1ｃd", 5, PlateProblem::TooManyLetters},
        {"港 outside 粤Z", u"京A1234港", 6, PlateProblem::HkMacauOutsideYueZ},
        {"one digit too many", u"粤B123456", 7, PlateProblem::TooLong},
        {"港 after a whole plate", u"粤B12345港", 7, PlateProblem::TooLong},
        {"a letter where new-energy digits stand", u"粤BD1234X", 7, PlateProblem::UnknownShape},
        {"a ninth character", u"粤B12345D1", 8, PlateProblem::TooLong},
        {"the rest is not looked at", u"京AI😀\xD800", 2, PlateProblem::LetterOOrI},
        {"a lone surrogate", std::u16string_view(u"粤B1\xDC00", 4), 3, PlateProblem::UnknownShape},
        {"NUL", std::u16string_view(u"粤B\0", 3), 2, PlateProblem::UnknownShape},
        {"a Chinese character no plate holds", u"粤B1234车", 6, PlateProblem::UnknownShape},
        {"embassy digits without 使", u"1890012", 6, PlateProblem::NotAPlate},
        {"WJ with a wrong last", u"WJ粤1006A", 7, PlateProblem::UnknownShape},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const lookup::Typing t = typing(c.text);
        EXPECT_EQ(t.state, TypingState::Impossible);
        EXPECT_EQ(t.from, c.from);
        EXPECT_EQ(lookup::problemCode(t.problem), lookup::problemCode(c.problem));
        EXPECT_TRUE(t.next.empty());
        EXPECT_EQ(t.lengths, 0u);
        EXPECT_FALSE(t.reading.valid());
    }
}

// However long, a text of separators costs no more than its length, and a plate after it is
// still a plate.
TEST(PlateTyping, LongTexts)
{
    std::u16string text(1 << 20, u' ');
    EXPECT_EQ(typing(text).state, TypingState::Partial);
    text += u"粤B12345";
    EXPECT_EQ(typing(text).state, TypingState::Whole);
    text += std::u16string(1 << 20, u'1');
    const lookup::Typing t = typing(text);
    EXPECT_EQ(t.state, TypingState::Impossible);
    EXPECT_EQ(t.from, (1u << 20) + 7);
}
