// Strict UTF-8 decoding and the way back, as tables of byte strings.
#include "Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Valid
{
    const char *name;
    std::string_view bytes;
    std::u16string_view units;
};

void PrintTo(const Valid &c, std::ostream *os)
{
    *os << c.name;
}

class Utf8Valid : public testing::TestWithParam<Valid>
{
};

// Every length and the edges of each range, plus runs long enough for the eight-byte ASCII
// path to hand over to the slow path at every offset.
const Valid kValid[] = {
    {"empty", "", u""},
    {"ascii", "A", u"A"},
    {"nul", std::string_view("\0", 1), std::u16string_view(u"\0", 1)},
    {"last one-byte", "\x7F", u"\x7F"},
    {"first two-byte", "\xC2\x80", u"\u0080"},
    {"last two-byte", "\xDF\xBF", u"\u07FF"},
    {"first three-byte", "\xE0\xA0\x80", u"\u0800"},
    {"below surrogates", "\xED\x9F\xBF", u"\uD7FF"},
    {"above surrogates", "\xEE\x80\x80", u"\uE000"},
    {"last three-byte", "\xEF\xBF\xBF", u"\uFFFF"},
    {"first four-byte", "\xF0\x90\x80\x80", u"\U00010000"},
    {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"plate with middle dot", "粤B·12345", u"粤B·12345"},
    {"ascii run then cjk", "12345678粤", u"12345678粤"},
    {"seven ascii then cjk", "1234567粤", u"1234567粤"},
    {"cjk then nine ascii", "粤123456789", u"粤123456789"},
    {"ideographic space", "\xE3\x80\x80", u"\u3000"},
};

TEST_P(Utf8Valid, DecodesAndEncodesBack)
{
    const Valid &c = GetParam();
    std::u16string units = u"left over from before";
    ASSERT_TRUE(cli::decodeUtf8(c.bytes, units));
    EXPECT_TRUE(cli::isUtf8(c.bytes));
    EXPECT_EQ(units, c.units);
    std::string bytes;
    cli::appendUtf8(units, bytes);
    EXPECT_EQ(bytes, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Valid, testing::ValuesIn(kValid));

struct Invalid
{
    const char *name;
    std::string_view bytes;
};

void PrintTo(const Invalid &c, std::ostream *os)
{
    *os << c.name;
}

class Utf8Invalid : public testing::TestWithParam<Invalid>
{
};

const Invalid kInvalid[] = {
    {"lone continuation", "\x80"},
    {"continuation after ascii run", "abcdefgh\xBF"},
    {"overlong nul", "\xC0\x80"},
    {"overlong two-byte", "\xC1\xBF"},
    {"overlong three-byte", "\xE0\x9F\xBF"},
    {"overlong four-byte", "\xF0\x8F\xBF\xBF"},
    {"high surrogate", "\xED\xA0\x80"},
    {"low surrogate", "\xED\xBF\xBF"},
    {"surrogate pair as two sequences", "\xED\xA0\xBD\xED\xB8\x80"},
    {"above U+10FFFF", "\xF4\x90\x80\x80"},
    {"lead byte F5", "\xF5\x80\x80\x80"},
    {"five-byte form", "\xF8\x88\x80\x80\x80"},
    {"byte FE", "\xFE"},
    {"byte FF", "\xFF"},
    {"two-byte cut off", "\xC2"},
    {"three-byte cut off", "粤B\xE4\xB8"},
    {"four-byte cut off", "\xF0\x90\x80"},
    {"ascii where a continuation belongs", "\xE4\x41\x41"},
    {"third byte not a continuation", "\xE4\xB8\x41"},
    {"fourth byte not a continuation", "\xF0\x90\x80\x41"},
    {"lead byte where a continuation belongs", "\xE4\xB8\xE4\xB8\xAD"},
};

TEST_P(Utf8Invalid, IsRejected)
{
    std::u16string units;
    EXPECT_FALSE(cli::decodeUtf8(GetParam().bytes, units));
    EXPECT_FALSE(cli::isUtf8(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Invalid, testing::ValuesIn(kInvalid));

// A line too long to hold is judged in pieces, each cut before what unfinishedTail keeps back:
// wherever the cut falls, the pieces must be well-formed exactly when the whole is.
TEST(Utf8Pieces, ACutAnywhereJudgesAsTheWhole)
{
    std::vector<std::string_view> texts;
    for (const Valid &c : kValid)
        texts.push_back(c.bytes);
    for (const Invalid &c : kInvalid)
        texts.push_back(c.bytes);
    texts.insert(texts.end(), {"粤B·12345\r", "a\r\rb", "\xF0\x9F\x98\x80\xE3\x80\x80x", "\xE4\xB8\r",
                               "\x80\x80\x80\x80", "中\xB8\xAD"});
    for (const std::string_view text : texts) {
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            const std::size_t keep = cli::unfinishedTail(text.substr(0, cut));
            ASSERT_LE(keep, std::min<std::size_t>(cut, 3));
            const bool pieces =
                cli::isUtf8(text.substr(0, cut - keep)) && cli::isUtf8(text.substr(cut - keep));
            EXPECT_EQ(pieces, cli::isUtf8(text))
                << "cut at " << cut << " in " << testing::PrintToString(text);
        }
    }
    // A CR at a piece's end may yet end the line, so it waits for the next piece.
    EXPECT_EQ(cli::unfinishedTail("粤B1\r"), 1u);
    EXPECT_EQ(cli::unfinishedTail("粤B1"), 0u);
    EXPECT_EQ(cli::unfinishedTail("粤"), 3u);
}

TEST(Utf8Ascii, EveryByteAboveAsciiIsSeen)
{
    for (std::size_t size = 0; size <= 20; ++size) {
        std::string text(size, '7');
        EXPECT_TRUE(cli::isAscii(text)) << size;
        for (std::size_t at = 0; at < size; ++at) {
            for (const char high : {'\x80', '\xFF'}) {
                text[at] = high;
                EXPECT_FALSE(cli::isAscii(text)) << "byte " << at << " of " << size;
                text[at] = '7';
            }
        }
    }
}

TEST(Utf8Encode, LoneSurrogatesBecomeReplacementCharacters)
{
    std::string bytes = "kept:";
    cli::appendUtf8(std::u16string_view(u"a\xD800"
                                        u"b\xDC00",
                                        4),
                    bytes);
    EXPECT_EQ(bytes, "kept:a\xEF\xBF\xBD"
                     "b\xEF\xBF\xBD");
}

} // namespace

// How a malformed or overlong query is shown: cut before a character at the limit, each
// malformed sequence one U+FFFD, as browsers and Python's decoder replace them.
TEST(Utf8Shown, WellFormedStart)
{
    struct
    {
        const char *name;
        std::string bytes;
        std::string shown;
    } const cases[] = {
        {"well formed, up to the limit", "粤B12", "粤B12"},
        {"cut before a character", std::string(5, 'x') + "粤B", "xxxxx"},
        {"stray bytes, one each",
         "\xFF\xFE"
         "A",
         "\uFFFD\uFFFDA"},
        {"truncated sequence, one for all",
         "\xE7\xB2"
         "B",
         "\uFFFDB"},
        {"surrogate encoded", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"overlong", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"overlong, three bytes", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
        {"overlong, four bytes", "\xF0\x80\x80\xAF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a lead byte of no character", "\xF5\x80", "\uFFFD\uFFFD"},
        {"truncated at the end", "A\xF0\x9F\x98", "A\uFFFD"},
        // Each bound's own character stays, so that none of the checks above cuts too much.
        {"U+0800 and U+D7FF", "\xE0\xA0\x80\xED\x9F\xBF", "\xE0\xA0\x80\xED\x9F\xBF"},
        {"U+10000", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cli::wellFormedStart(c.bytes, 6), c.shown) << c.name;
}
