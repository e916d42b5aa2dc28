#pragma once

// Strict UTF-8, a character at a time: the one decoder of the lookups and the command line;
// and UTF-16's surrogate pairs, which every reader and writer of UTF-16 here goes through.
#include <cstddef>
#include <cstdint>

namespace lookup {

enum class Decoded { Whole, Bad, Unfinished };

struct Decoding
{
    Decoded status;
    std::uint8_t length; // bytes of the character, or of the ill-formed sequence's maximal part
    char32_t c;
};

// One character from the start of `p` (n > 0 bytes). The lead byte fixes the length and the
// range of the second byte, which is what excludes overlong forms, surrogates and anything
// above U+10FFFF. A sequence is cut at its first byte that cannot follow what came before: the
// bytes before it are one ill-formed sequence (each is shown as one U+FFFD, as browsers do).
inline Decoding decodeUtf8Char(const unsigned char *p, std::size_t n) noexcept
{
    const unsigned b0 = p[0];
    if (b0 < 0x80)
        return {Decoded::Whole, 1, b0};
    std::uint8_t length;
    unsigned low = 0x80, high = 0xBF;
    char32_t c;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    } else {
        return {Decoded::Bad, 1, 0};
    }
    if (n < 2)
        return {Decoded::Unfinished, 1, 0};
    if (p[1] < low || p[1] > high)
        return {Decoded::Bad, 1, 0};
    c = (c << 6) | (p[1] & 0x3F);
    for (std::uint8_t i = 2; i < length; ++i) {
        if (n <= i)
            return {Decoded::Unfinished, i, 0};
        if ((p[i] & 0xC0) != 0x80)
            return {Decoded::Bad, i, 0};
        c = (c << 6) | (p[i] & 0x3F);
    }
    return {Decoded::Whole, length, c};
}

// A character beyond U+FFFF is two UTF-16 code units: a high surrogate (D800-DBFF) carrying
// its top ten bits above U+10000, then a low one (DC00-DFFF) carrying its last ten.
constexpr bool isHighSurrogate(char32_t unit) noexcept
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char32_t unit) noexcept
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr bool isSurrogate(char32_t unit) noexcept
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The character a high and a low surrogate stand for together.
constexpr char32_t fromSurrogates(char32_t high, char32_t low) noexcept
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The two halves of a character above U+FFFF.
constexpr char16_t highSurrogateOf(char32_t c) noexcept
{
    return char16_t(0xD800 + ((c - 0x10000) >> 10));
}

constexpr char16_t lowSurrogateOf(char32_t c) noexcept
{
    return char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
}

static_assert(fromSurrogates(0xD83D, 0xDE00) == U'\U0001F600' && highSurrogateOf(U'\U0001F600') == 0xD83D &&
              lowSurrogateOf(U'\U0001F600') == 0xDE00);

} // namespace lookup
