#pragma once

// The caller's UTF-8 and the lookups' UTF-16, both ways, through the lookups' one strict decoder.
#include "Utf8Char.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace capi {

// Each character of the well-formed start of `bytes` to `emit` (as its code point, its UTF-8
// length); the offset of the first byte that starts no well-formed character, or bytes.size()
// when all of them are well formed.
template <typename Emit> std::size_t decodeUtf8(std::string_view bytes, Emit &&emit)
{
    const auto *const start = reinterpret_cast<const unsigned char *>(bytes.data());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const unsigned char b0 = start[at];
        if (b0 < 0x80) {
            emit(char32_t(b0), std::size_t(1));
            ++at;
            continue;
        }
        const lookup::Decoding d = lookup::decodeUtf8Char(start + at, bytes.size() - at);
        if (d.status != lookup::Decoded::Whole)
            return at;
        emit(d.c, std::size_t(d.length));
        at += d.length;
    }
    return at;
}

// Appends one code point's UTF-16 units.
inline void appendUtf16(char32_t c, std::u16string &out)
{
    if (c < 0x10000) {
        out.push_back(char16_t(c));
    } else {
        out.push_back(lookup::highSurrogateOf(c));
        out.push_back(lookup::lowSurrogateOf(c));
    }
}

// Appends the UTF-8 form of `text`. The lookups' texts hold no lone surrogate; one would become
// U+FFFD.
inline void appendUtf8(std::u16string_view text, std::string &out)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (lookup::isHighSurrogate(c) && i + 1 < text.size() && lookup::isLowSurrogate(text[i + 1])) {
            c = lookup::fromSurrogates(c, text[i + 1]);
            ++i;
        } else if (lookup::isSurrogate(c)) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

inline std::string utf8(std::u16string_view text)
{
    std::string out;
    appendUtf8(text, out);
    return out;
}

} // namespace capi
