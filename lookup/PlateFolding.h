#pragma once

// How a plate's characters are folded before they are read: the separators people put inside a
// plate, and the forms that stand for its ASCII letters and digits. Each is listed here once;
// the folding (foldPlateChar, and the reader's table made from the same lists), the plate
// parser (isPlateSeparator) and the finder read these lists.
#include <array>
#include <cstddef>
#include <cstdint>

namespace lookup {

struct PlateSeparator
{
    char16_t c;
    // Whether it may stand inside a plate in running text (粤B·12345 in a message). A tab there
    // ends a column of a table, so the finder never takes one; a plate typed or listed alone
    // may hold one anywhere.
    bool inText;
};

inline constexpr PlateSeparator kPlateSeparators[] = {
    {u' ', true},      // space
    {u'\t', false},    // tab
    {u'\u3000', true}, // ideographic space
    {u'\u00B7', true}, // middle dot, as printed on the plate (粤B·12345)
    {u'\u2022', true}, // bullet, typed for the middle dot
    {u'-', true},      // hyphen-minus (民航B-6513)
    {u'.', true},      // full stop
};

// A range of code units that folds to ASCII: first..last to `to` and on.
struct PlateFoldRange
{
    char16_t first;
    char16_t last;
    char16_t to;
};

inline constexpr PlateFoldRange kPlateFoldRanges[] = {
    {u'a', u'z', u'A'},           // lower case
    {u'\uFF10', u'\uFF19', u'0'}, // full width, as Chinese input methods type them
    {u'\uFF21', u'\uFF3A', u'A'},
    {u'\uFF41', u'\uFF5A', u'A'},
};

// The folded form of one character: kDropped for a separator, a character of a fold range as
// its ASCII letter or digit, U+FFFF for any character outside the Basic Multilingual Plane
// (none of which a plate holds), any other character as itself.
inline constexpr char32_t kDropped = 0x110000;

namespace folding {

constexpr bool listsAreSound() noexcept
{
    for (const PlateFoldRange &range : kPlateFoldRanges) {
        if (range.first > range.last || range.to + (range.last - range.first) >= 0x80 ||
            (range.first < 0x80) != (range.last < 0x80))
            return false;
        for (const PlateSeparator &s : kPlateSeparators) {
            if (s.c >= range.first && s.c <= range.last)
                return false;
        }
    }
    return true;
}
// A separator is dropped, not folded; every range folds into ASCII and lies on one side of it.
static_assert(listsAreSound());

// ASCII first: nearly every plate is written in it, and a table answers it.
inline constexpr auto kAsciiFolded = [] {
    std::array<char32_t, 0x80> folded{};
    for (char32_t c = 0; c < 0x80; ++c)
        folded[c] = c;
    for (const PlateFoldRange &range : kPlateFoldRanges) {
        for (char32_t c = range.first; c <= range.last && c < 0x80; ++c)
            folded[c] = c - range.first + range.to;
    }
    for (const PlateSeparator &s : kPlateSeparators) {
        if (s.c < 0x80)
            folded[s.c] = kDropped;
    }
    return folded;
}();

// The ASCII separators as bits (bit c: c is one, below 64 and from 64), so that a test of an
// ASCII character is one bit test.
constexpr std::uint64_t asciiSeparatorBits(char16_t from) noexcept
{
    std::uint64_t bits = 0;
    for (const PlateSeparator &s : kPlateSeparators)
        bits |= s.c >= from && s.c < from + 64 ? std::uint64_t(1) << (s.c - from) : 0;
    return bits;
}
inline constexpr std::uint64_t kLowSeparatorBits = asciiSeparatorBits(0);
inline constexpr std::uint64_t kHighSeparatorBits = asciiSeparatorBits(64);

// The lists' entries beyond ASCII, apart, for the characters the table does not answer.
template <typename T, std::size_t N, typename Keep> constexpr auto keepOnly(const T (&list)[N], Keep keep)
{
    struct Kept
    {
        std::array<T, N> items{};
        std::size_t size = 0;
    } kept;
    for (const T &item : list) {
        if (keep(item))
            kept.items[kept.size++] = item;
    }
    return kept;
}
inline constexpr auto kWideSeparators =
    keepOnly(kPlateSeparators, [](const PlateSeparator &s) { return s.c >= 0x80; });
inline constexpr auto kWideRanges =
    keepOnly(kPlateFoldRanges, [](const PlateFoldRange &r) { return r.first >= 0x80; });
// Where the wide ranges lie, so that most characters leave after two comparisons.
inline constexpr char16_t kWideLow = [] {
    char16_t low = u'\uFFFF';
    for (std::size_t i = 0; i < kWideRanges.size; ++i)
        low = kWideRanges.items[i].first < low ? kWideRanges.items[i].first : low;
    return low;
}();
inline constexpr char16_t kWideHigh = [] {
    char16_t high = 0;
    for (std::size_t i = 0; i < kWideRanges.size; ++i)
        high = kWideRanges.items[i].last > high ? kWideRanges.items[i].last : high;
    return high;
}();

} // namespace folding

constexpr char32_t foldPlateChar(char32_t c) noexcept
{
    using namespace folding;
    if (c < 0x80)
        return kAsciiFolded[c];
    for (std::size_t i = 0; i < kWideSeparators.size; ++i) {
        if (c == kWideSeparators.items[i].c)
            return kDropped;
    }
    if (c >= kWideLow && c <= kWideHigh) {
        for (std::size_t i = 0; i < kWideRanges.size; ++i) {
            if (c >= kWideRanges.items[i].first && c <= kWideRanges.items[i].last)
                return c - kWideRanges.items[i].first + kWideRanges.items[i].to;
        }
    }
    return c > 0xFFFF ? 0xFFFF : c;
}

// Whether a separator may stand inside a plate in running text (PlateSeparator::inText).
constexpr bool isPlateSeparatorInText(char32_t c) noexcept
{
    for (const PlateSeparator &s : kPlateSeparators) {
        if (c == s.c)
            return s.inText;
    }
    return false;
}

} // namespace lookup
