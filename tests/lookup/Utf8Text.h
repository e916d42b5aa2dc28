#pragma once

// The UTF-8 of a UTF-16 text, for tests that read the same text both ways.
#include <string>
#include <string_view>

namespace testing_utf8 {

inline bool isHigh(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

inline bool isLow(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A lone surrogate becomes its own three bytes, which no strict reader takes as UTF-8.
inline std::string utf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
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
    return out;
}

// Whether every surrogate of the text is half of a pair: only then has it a UTF-8 form.
inline bool hasUtf8(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1]))
            ++i;
        else if (isHigh(text[i]) || isLow(text[i]))
            return false;
    }
    return true;
}

} // namespace testing_utf8
