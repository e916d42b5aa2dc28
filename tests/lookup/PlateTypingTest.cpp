// A plate as it is typed: what may come next, which lengths are left, and where and why a
// text stops being able to become a plate.
#include "PlateCases.h"
#include "PlateKinds.h"
#include "PlateTyping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include <string>
#include <string_view>
#include <vector>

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

// Keys as one text, each followed by a blank: all of them, or those of a set.
std::string keys(std::span<const std::u16string_view> of)
{
    std::string out;
    for (const std::u16string_view key : of)
        out += utf8(key) + ' ';
    return out;
}

std::string keys(const lookup::PlateKeySet &of)
{
    std::string out;
    const auto all = lookup::plateKeys();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (of.has(i))
            out += utf8(all[i]) + ' ';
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

// A keyboard's keys: every character, and WJ, 民航 and 应急 where the first of them comes only
// with the second (W is also a letter of its own; 应 and 民 never are).
TEST(PlateTyping, KeysInOneOrder)
{
    EXPECT_EQ(keys(lookup::plateKeys()),
              utf8(std::u16string(
                  u"京 沪 津 冀 晋 蒙 辽 吉 黑 苏 浙 皖 闽 赣 鲁 豫 鄂 湘 粤 桂 琼 渝 川 贵 云 藏 陕 "
                  u"甘 青 宁 新 A B C D E F G H I J K L M N O P Q R S T U V W WJ X Y Z 0 1 2 3 4 "
                  u"5 6 7 8 9 学 挂 警 试 超 港 澳 领 使 应急 急 民航 航 ")));
}

// The keys that may come next, and those the plates still open hold after their first.
TEST(PlateTyping, KeysThatMayCome)
{
    std::string abbreviations;
    for (const char16_t c : kAbbreviations)
        abbreviations += utf8(std::u16string_view(&c, 1)) + ' ';
    struct
    {
        const char *name;
        std::u16string_view text;
        std::string keys;       // exactly, each followed by a blank
        std::string laterHas;   // each of these words is among the later keys
        std::string laterLacks; // none of these is
    } const cases[] = {
        {"nothing yet: a plate's first keys, WJ 应急 民航 as one key each", u"",
         abbreviations + "B C E G H J K L N Q S V WJ Z 1 2 3 使 应急 民航 ",
         "粤 A I O 0 9 学 港 澳 领 使 应急 急 航", "WJ 民航"},
        {"W alone: the rest of its pair", u"W", "J ", "粤 0 X", "A 学 WJ"},
        {"after 粤, W and J are letters", u"粤",
         "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9 ", "港 澳 学 应急 急",
         "使 民航 航 WJ 粤"},
        {"an emergency plate's 应急 after its four digits", u"京X2345",
         "A B C D E F G H J K L M N P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9 学 挂 警 试 超 领 应急 ",
         "应急 急", "港 使"},
        {"halfway through 应急", u"京X2345应", "急 ", "急", "学"},
        {"halfway through 民航", u"民", "航 ", "航 A 0", "I O 使"},
        {"embassy digits: 使 last", u"189001", "使 ", "使 0", "A 应急"},
        {"a whole large new-energy plate: nothing more", u"粤B12345D", "", "D 0", "学"},
        {"impossible: no key", u"京AI", "", "", "A 0"},
    };
    const auto words = [](const std::string &text) {
        std::vector<std::string> out;
        for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
            end = std::min(text.find(' ', at), text.size());
            if (end > at)
                out.push_back(text.substr(at, end - at));
        }
        return out;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const lookup::Typing t = typing(c.text);
        EXPECT_EQ(keys(t.keys), c.keys);
        const std::vector<std::string> later = words(keys(t.later));
        const auto holds = [&later](const std::string &key) {
            return std::find(later.begin(), later.end(), key) != later.end();
        };
        for (const std::string &key : words(c.laterHas))
            EXPECT_TRUE(holds(key)) << key << " in " << keys(t.later);
        for (const std::string &key : words(c.laterLacks))
            EXPECT_FALSE(holds(key)) << key << " in " << keys(t.later);
    }
}

// The kinds a text can still become: what tells a keyboard whether its eighth box is a
// new-energy plate's.
TEST(PlateTyping, KindsStillOpen)
{
    struct
    {
        std::u16string_view text;
        std::string kinds; // codes, each followed by a blank
    } const cases[] = {
        {u"WJ", "armed-police "},
        {u"使", "embassy "},
        {u"1", "embassy "},
        {u"V", "military "},
        {u"民航", "civil-aviation "},
        {u"粤B12345", "ordinary new-energy "},
        {u"粤B12345D", "new-energy "},
        {u"京X2345应", "emergency "},
        {u"粤Z1234港", "hk-macau "},
        {u"京AI", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(utf8(c.text));
        const std::uint32_t kinds = typing(c.text).kinds;
        std::string codes;
        for (std::size_t n = 0; n < lookup::kPlateKinds; ++n) {
            if (kinds >> n & 1)
                codes += std::string(lookup::kindCode(lookup::PlateKind(n))) + ' ';
        }
        EXPECT_EQ(codes, c.kinds);
    }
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
                // One key types it, alone or with the character after it.
                const auto all = lookup::plateKeys();
                std::size_t key = 0;
                while (key < all.size() && !(t.keys.has(key) && all[key].front() == char16_t(next)))
                    ++key;
                ASSERT_LT(key, all.size()) << "keys: " << keys(t.keys);
                if (all[key].size() == 2) {
                    EXPECT_EQ(lookup::foldPlateChar(c.text[end + 1]), char32_t(all[key][1]));
                }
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
        std::size_t from, to; // the refused character's code units
        PlateProblem problem;
        std::u16string_view folded; // what was kept before it
    } const cases[] = {
        {"a word", u"abc", 0, 1, PlateProblem::NotAPlate, u""},
        {"a military plate's start, then no digit", u"hello", 2, 3, PlateProblem::UnknownShape, u"HE"},
        {"emoji first", u"😀粤B12345", 0, 2, PlateProblem::NotAPlate, u""},
        {"I in the serial", u"京AI", 2, 3, PlateProblem::LetterOOrI, u"京A"},
        {"O after separators, counted as given", u"京 A·O", 4, 5, PlateProblem::LetterOOrI, u"京A"},
        {"a third letter", u"京ABCD", 4, 5, PlateProblem::TooManyLetters, u"京ABC"},
        {"a third letter, full width", u"京AＢ1ｃd", 5, 6, PlateProblem::TooManyLetters, u"京AB1C"},
        {"港 outside 粤Z", u"京A1234港", 6, 7, PlateProblem::HkMacauOutsideYueZ, u"京A1234"},
        {"one digit too many", u"粤B123456", 7, 8, PlateProblem::TooLong, u"粤B12345"},
        {"港 after a whole plate", u"粤B12345港", 7, 8, PlateProblem::TooLong, u"粤B12345"},
        {"a letter where new-energy digits stand", u"粤BD1234X", 7, 8, PlateProblem::UnknownShape,
         u"粤BD1234"},
        {"a ninth character", u"粤B12345D1", 8, 9, PlateProblem::TooLong, u"粤B12345D"},
        {"the rest is not looked at", u"京AI😀\xD800", 2, 3, PlateProblem::LetterOOrI, u"京A"},
        {"a lone surrogate", std::u16string_view(u"粤B1\xDC00", 4), 3, 4, PlateProblem::UnknownShape,
         u"粤B1"},
        {"NUL", std::u16string_view(u"粤B\0", 3), 2, 3, PlateProblem::UnknownShape, u"粤B"},
        {"a Chinese character no plate holds", u"粤B1234车", 6, 7, PlateProblem::UnknownShape, u"粤B1234"},
        {"embassy digits without 使", u"1890012", 6, 7, PlateProblem::NotAPlate, u"189001"},
        {"emoji after the office letter", u"粤B😀1", 2, 4, PlateProblem::UnknownShape, u"粤B"},
        {"WJ with a wrong last", u"WJ粤1006A", 7, 8, PlateProblem::UnknownShape, u"WJ粤1006"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const lookup::Typing t = typing(c.text);
        EXPECT_EQ(t.state, TypingState::Impossible);
        EXPECT_EQ(t.from, c.from);
        EXPECT_EQ(t.to, c.to);
        EXPECT_EQ(utf8(t.folded), utf8(c.folded));
        EXPECT_EQ(lookup::problemCode(t.problem), lookup::problemCode(c.problem));
        EXPECT_TRUE(t.next.empty());
        EXPECT_TRUE(t.keys.empty());
        EXPECT_TRUE(t.later.empty());
        EXPECT_EQ(t.lengths, 0u);
        EXPECT_FALSE(t.reading.valid());
    }
}

// Folded as a keyboard's keys type it: full width and lower case to the letters and digits,
// separators dropped, the characters of a pair kept as they are.
TEST(PlateTyping, FoldedAsKeysTypeIt)
{
    struct
    {
        std::u16string_view text, folded;
    } const cases[] = {
        {u"", u""},
        {u" ·\u3000", u""},
        {u"粤ｂ·１２３４５", u"粤B12345"},
        {u"ｗj 粤1006x", u"WJ粤1006X"},
        {u"京X2345应", u"京X2345应"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(utf8(c.text));
        const lookup::Typing t = typing(c.text);
        EXPECT_NE(t.state, TypingState::Impossible);
        EXPECT_EQ(utf8(t.folded), utf8(c.folded));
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
