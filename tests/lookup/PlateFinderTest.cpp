// The plate finder over sentences, logs and codes: which plates each text yields, where they
// stand, and that pieces of any size give the same plates as the whole text.
#include "PlateFinder.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using lookup::FoundPlate;
using lookup::PlateFinder;

using testing_utf8::utf8;

std::vector<FoundPlate> findUtf16(std::u16string_view text)
{
    std::vector<FoundPlate> found;
    PlateFinder finder([&found](const FoundPlate &plate) { found.push_back(plate); });
    finder.addUtf16(text);
    finder.finish();
    return found;
}

std::vector<FoundPlate> findUtf8(std::string_view bytes)
{
    std::vector<FoundPlate> found;
    PlateFinder finder([&found](const FoundPlate &plate) { found.push_back(plate); });
    finder.addUtf8(bytes);
    finder.finish();
    return found;
}

std::vector<std::u16string> written(const std::vector<FoundPlate> &found)
{
    std::vector<std::u16string> out;
    for (const FoundPlate &plate : found)
        out.push_back(plate.written);
    return out;
}

struct Sentence
{
    const char16_t *text;
    std::vector<std::u16string> plates; // as written, in order
};

// Each text with every plate it holds.
const Sentence kSentences[] = {
    // One, several, none; at the start and at the end.
    {u"粤B12345", {u"粤B12345"}},
    {u"车牌粤B12345的车", {u"粤B12345"}},
    {u"刚才那辆粤BD12345的车又来了", {u"粤BD12345"}},
    {u"粤B12345的车又来了", {u"粤B12345"}},
    {u"停在门口的是粤B12345", {u"粤B12345"}},
    {u"plate=粤B12345;", {u"粤B12345"}},
    {u"A粤B12345", {u"粤B12345"}},
    {u"2024年粤A12345", {u"粤A12345"}},
    {u"粤B12345粤C67890", {u"粤B12345", u"粤C67890"}},
    {u"京A12345、沪C9876F和WJ粤1006X都在", {u"京A12345", u"沪C9876F", u"WJ粤1006X"}},
    {u"今天天气很好，没有车。", {}},
    {u"", {}},
    // Every kind that carries a Chinese character.
    {u"教练车粤B1234学，挂车粤B1234挂，警车粤B1234警", {u"粤B1234学", u"粤B1234挂", u"粤B1234警"}},
    {u"试车粤B1234试和粤B1234超", {u"粤B1234试", u"粤B1234超"}},
    {u"入境粤Z1234港出境粤Z1234澳", {u"粤Z1234港", u"粤Z1234澳"}},
    {u"领馆粤B1234领和粤12345领", {u"粤B1234领", u"粤12345领"}},
    {u"使馆车189001使，旧牌使189001", {u"189001使", u"使189001"}},
    {u"消防京·X2345应急，摩托应急粤123X", {u"京·X2345应急", u"应急粤123X"}},
    {u"民航B9016停在机坪", {u"民航B9016"}},
    // The longest plate at the leftmost start; then on after it.
    {u"粤B12345F停车", {u"粤B12345F"}},
    {u"粤B12345警", {u"粤B12345"}},
    {u"粤粤B12345", {u"粤B12345"}},
    {u"粤B12345应急", {u"粤B12345"}},
    // A separator in each allowed place, and in places where none is allowed.
    {u"粤B·12345", {u"粤B·12345"}},
    {u"粤 B12345", {u"粤 B12345"}},
    {u"粤B 12345", {u"粤B 12345"}},
    {u"粤B-12345、粤B.12345、粤B•12345、粤\u3000B12345",
     {u"粤B-12345", u"粤B.12345", u"粤B•12345", u"粤\u3000B12345"}},
    {u"WJ粤·1006X", {u"WJ粤·1006X"}},
    {u"粤 B 1 2 3 4 5", {}},
    {u"粤·B·12345", {}},
    {u"粤B1·2345", {}},
    {u"粤B123·45", {}},
    {u"W·J粤1006X", {}},
    {u"粤\tB12345", {}},
    {u"·粤B12345·", {u"粤B12345"}},
    {u"粤B12345 ", {u"粤B12345"}},
    {u"粤B12345 6", {u"粤B12345"}},
    // Lower case and full width.
    {u"粤b12345", {u"粤b12345"}},
    {u"粤ｂ１２３４５来了", {u"粤ｂ１２３４５"}},
    {u"ｗｊ粤１００６ｘ", {u"ｗｊ粤１００６ｘ"}},
    {u"粤Ｂ·１２３４５", {u"粤Ｂ·１２３４５"}},
    // Letters and digits around a plate: none.
    {u"ID粤B12345X9", {}},
    {u"粤B12345x", {}},
    {u"粤B12345ｘ", {}},
    {u"编号1189001使", {}},
    {u"编号１189001使", {}},
    {u"AWJ粤1006X", {}},
    {u"粤B123456", {}},
    // A Latin letter or digit is only ASCII or full-width: é, _ and the like are boundaries.
    {u"é189001使", {u"189001使"}},
    {u"_189001使_", {u"189001使"}},
    // Codes that are not plates.
    {u"日期2024-05-01，电话13812345678，价格¥12345.00", {}},
    {u"SN12345 WJ12345 VA12345", {}},
    {u"GB 50016-2014", {}},
    {u"民航B-6513", {}},
    {u"京A12345警", {u"京A12345"}},
    // A TSV line: the next column begins with a letter, and a tab is never a separator.
    {u"2024-05-01\t粤B12345\tAudi A6", {u"粤B12345"}},
    {u"粤B1234\tA\t深圳", {}},
    // Anything else around a plate: emoji, NUL, lone surrogates, right-to-left marks.
    {u"😀粤B12345😀", {u"粤B12345"}},
    {u"\u200F粤B12345\u200F", {u"粤B12345"}},
    {u"\xD800粤B12345\xDC00", {u"粤B12345"}},
};

TEST(PlateFinder, EachSentenceYieldsItsPlates)
{
    for (const Sentence &s : kSentences) {
        EXPECT_EQ(written(findUtf16(s.text)), s.plates) << utf8(s.text);
        EXPECT_EQ(written(findUtf8(utf8(s.text))), s.plates) << utf8(s.text) << " (as UTF-8)";
    }
}

TEST(PlateFinder, NulInsideTheText)
{
    const std::u16string text(u"\0粤B12345\0粤C67890", 17);
    EXPECT_EQ(written(findUtf16(text)), (std::vector<std::u16string>{u"粤B12345", u"粤C67890"}));
}

TEST(PlateFinder, GivesTheFoldedPlateAndItsReading)
{
    const auto found = findUtf16(u"看到粤ｂ·d１２３４５和WJ粤1006X");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].folded, u"粤BD12345");
    EXPECT_EQ(found[0].reading.kind, lookup::PlateKind::NewEnergy);
    EXPECT_FALSE(found[0].reading.large);
    EXPECT_TRUE(found[0].reading.electric);
    EXPECT_EQ(found[1].folded, u"WJ粤1006X");
    EXPECT_EQ(found[1].reading.kind, lookup::PlateKind::ArmedPolice);
}

TEST(PlateFinder, PositionsInUnitsBytesAndCharacters)
{
    // 😀: 2 units, 4 bytes; 车: 1 unit, 3 bytes; the plate: 8 characters, 18 bytes.
    const auto found = findUtf16(u"😀车粤B·12345。");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].start.units, 3u);
    EXPECT_EQ(found[0].start.bytes, 7u);
    EXPECT_EQ(found[0].start.points, 2u);
    EXPECT_EQ(found[0].end.units, 11u);
    EXPECT_EQ(found[0].end.bytes, 18u);
    EXPECT_EQ(found[0].end.points, 10u);
}

TEST(PlateFinder, BadBytesAreBoundariesOfOneCharacterEach)
{
    // \xFF: one bad byte; \xE4\xB8: a character cut short, one bad sequence of two bytes.
    const std::string text = "\xFF"
                             "189001使\xE4\xB8"
                             "粤B12345\xE4\xB8";
    std::vector<FoundPlate> found;
    PlateFinder finder([&found](const FoundPlate &plate) { found.push_back(plate); });
    finder.addUtf8(text);
    finder.finish();
    ASSERT_EQ(written(found), (std::vector<std::u16string>{u"189001使", u"粤B12345"}));
    EXPECT_EQ(found[0].start.bytes, 1u);
    EXPECT_EQ(found[0].start.points, 1u);
    EXPECT_EQ(found[0].start.units, 1u);
    EXPECT_EQ(found[1].start.bytes, 12u);
    EXPECT_EQ(found[1].start.points, 9u);
    EXPECT_EQ(finder.badSequences(), 3u);
}

TEST(PlateFinder, PiecesOfAnySizeFindTheSame)
{
    std::u16string all;
    for (const Sentence &s : kSentences)
        all.append(s.text).append(u"\n");
    const std::string bytes = utf8(all) + "\xE4\xB8\xFF 粤B12345";
    const auto whole = findUtf8(bytes);
    ASSERT_GT(whole.size(), 40u);
    for (std::size_t size : {1, 2, 3, 5, 7}) {
        std::vector<FoundPlate> found;
        PlateFinder finder([&found](const FoundPlate &plate) { found.push_back(plate); });
        for (std::size_t at = 0; at < bytes.size(); at += size)
            finder.addUtf8(std::string_view(bytes).substr(at, size));
        finder.finish();
        ASSERT_EQ(found.size(), whole.size()) << size;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].written, whole[i].written);
            EXPECT_EQ(found[i].start.bytes, whole[i].start.bytes);
            EXPECT_EQ(found[i].end.points, whole[i].end.points);
        }
    }
    // UTF-16 a unit at a time: surrogate pairs split between pieces stay one character.
    const std::u16string text = all + u"😀粤B12345😀";
    const auto units = findUtf16(text);
    std::vector<FoundPlate> found;
    PlateFinder finder([&found](const FoundPlate &plate) { found.push_back(plate); });
    for (const char16_t u : text)
        finder.addUtf16(std::u16string_view(&u, 1));
    finder.finish();
    ASSERT_EQ(found.size(), units.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].start.units, units[i].start.units);
        EXPECT_EQ(found[i].start.bytes, units[i].start.bytes);
    }
}

TEST(PlateFinder, PlatesLeaveBeforeTheTextEnds)
{
    std::vector<std::u16string> found;
    PlateFinder finder([&found](const FoundPlate &plate) { found.push_back(plate.written); });
    finder.addUtf8("粤B12345\n");
    EXPECT_EQ(found, std::vector<std::u16string>{u"粤B12345"});
    // A plate followed by its boundary leaves then; one that might still grow waits.
    finder.addUtf8("粤C67890");
    EXPECT_EQ(found.size(), 1u);
    finder.addUtf8("。");
    EXPECT_EQ(found.size(), 2u);
}

TEST(PlateFinder, EndlessTextHoldsNoMore)
{
    // A plate takes at most nine characters (eight and a separator); with the one after it,
    // ten decide it. So each plate leaves by the tenth character from its start, however
    // long the text and however it is cut. Letters and digits after each plate (past its
    // boundary) keep it from being decided any sooner.
    constexpr std::uint64_t kDecidedWithin = 10;
    struct Late
    {
        std::u16string plate;
        std::uint64_t start, reportedAt;
    };
    std::vector<Late> late;
    std::size_t count = 0;
    const PlateFinder *seen = nullptr;
    PlateFinder finder([&](const FoundPlate &plate) {
        ++count;
        const std::uint64_t at = seen->position().points;
        if (at > plate.start.points + kDecidedWithin)
            late.push_back({plate.written, plate.start.points, at});
    });
    seen = &finder;
    // Plates of seven, eight and nine characters, each before a boundary (a separator or a
    // Chinese character) and then a run of letters and digits.
    const std::string block = std::string(4000, '7') + "粤B12345 " + std::string(4000, 'x') +
                              "。京·X2345应急 x7x7x7x7x7，WJ粤1006X·x7x7x7x7x7、粤BD12345的AB1234567";
    constexpr std::size_t kBlocks = 200, kPlatesInBlock = 4;
    for (const std::size_t piece : {std::size_t(1), std::size_t(5), block.size()}) {
        count = 0;
        for (std::size_t i = 0; i < kBlocks; ++i) {
            for (std::size_t at = 0; at < block.size(); at += piece)
                finder.addUtf8(std::string_view(block).substr(at, piece));
            ASSERT_EQ(count, (i + 1) * kPlatesInBlock) << "pieces of " << piece << " bytes";
        }
        finder.finish();
        EXPECT_EQ(count, kBlocks * kPlatesInBlock);
        ASSERT_TRUE(late.empty()) << "pieces of " << piece << " bytes: " << utf8(late[0].plate)
                                  << " from character " << late[0].start << " left at character "
                                  << late[0].reportedAt;
    }
}

} // namespace
