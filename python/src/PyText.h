#pragma once

// A Python str as the lookups read it. Python strings are code points, not UTF-16: a lone
// surrogate is a character of its own (two of them side by side stay two characters), and an
// index counts code points. The lookups read UTF-16, so a text handed to them has each lone
// surrogate as U+FFFD: like the surrogate, a character no plate and no table line holds, of
// one code unit and three bytes in UTF-8, so that neither the reading nor the limit on a
// query's length changes.
#include <Python.h>

#include "PlateKinds.h"
#include "PlateReport.h"
#include "Utf8Char.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavelnor {

struct StrView
{
    int kind; // PyUnicode_1BYTE_KIND, 2 or 4
    const void *data;
    std::size_t length; // code points

    // Only for a str; its data stays put while the str lives, and needs no GIL to be read.
    static StrView of(PyObject *str) noexcept
    {
        return {int(PyUnicode_KIND(str)), PyUnicode_DATA(str), std::size_t(PyUnicode_GET_LENGTH(str))};
    }
};

// Calls f(units, length) with the str's storage as it is (uint8_t, uint16_t or uint32_t).
template <typename F> decltype(auto) visitUnits(const StrView &s, F &&f)
{
    if (s.kind == PyUnicode_1BYTE_KIND)
        return f(static_cast<const std::uint8_t *>(s.data), s.length);
    if (s.kind == PyUnicode_2BYTE_KIND)
        return f(static_cast<const std::uint16_t *>(s.data), s.length);
    return f(static_cast<const std::uint32_t *>(s.data), s.length);
}

// UTF-8 bytes of one code point, a surrogate counted as U+FFFD.
constexpr std::size_t utf8Bytes(char32_t c) noexcept
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Whether the text is longer than the command line reads (lookup::kLongestQuery bytes).
inline bool longerThanQuery(const StrView &s) noexcept
{
    if (s.length > lookup::kLongestQuery)
        return true; // every code point takes a byte at least
    if (s.length * 4 <= lookup::kLongestQuery)
        return false;
    return visitUnits(s, [](const auto *units, std::size_t n) {
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < n; ++i)
            bytes += utf8Bytes(units[i]);
        return bytes > lookup::kLongestQuery;
    });
}

// The whole-plate reader's folder over the text, stopped once more text cannot change it.
inline lookup::PlateFolder foldText(const StrView &s) noexcept
{
    lookup::PlateFolder folder;
    visitUnits(s, [&folder](const auto *units, std::size_t n) {
        for (std::size_t i = 0; i < n && !folder.settled(); ++i)
            folder.add(char32_t(units[i]));
    });
    return folder;
}

// The text in UTF-16 for the lookups, each lone surrogate as U+FFFD: a view of the str's own
// storage where it is UTF-16 already (two-byte storage without surrogates), else written into
// `buffer`.
inline std::u16string_view utf16Text(const StrView &s, std::u16string &buffer)
{
    if (s.kind == PyUnicode_2BYTE_KIND) {
        const auto *units = static_cast<const char16_t *>(s.data);
        bool surrogates = false;
        for (std::size_t i = 0; i < s.length && !surrogates; ++i)
            surrogates = lookup::isSurrogate(units[i]);
        if (!surrogates)
            return {units, s.length};
    }
    buffer.clear();
    buffer.reserve(s.length * (s.kind == PyUnicode_4BYTE_KIND ? 2 : 1));
    visitUnits(s, [&buffer](const auto *units, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const char32_t c = units[i];
            if (c > 0xFFFF) {
                buffer += lookup::highSurrogateOf(c);
                buffer += lookup::lowSurrogateOf(c);
            } else {
                buffer += lookup::isSurrogate(c) ? u'\uFFFD' : char16_t(c);
            }
        }
    });
    return buffer;
}

// The code-point index of a UTF-16 index into utf16Text's answer (which holds no lone surrogate).
inline std::size_t codePointIndex(std::u16string_view text, std::size_t unitIndex) noexcept
{
    std::size_t points = 0;
    for (std::size_t i = 0; i < unitIndex && i < text.size(); ++i, ++points) {
        if (lookup::isHighSurrogate(text[i]) && i + 1 < text.size() && lookup::isLowSurrogate(text[i + 1]))
            ++i;
    }
    return points;
}

inline void appendUtf8(char32_t c, std::string &out)
{
    if (lookup::isSurrogate(c))
        c = 0xFFFD;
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

// The str in UTF-8, each lone surrogate as U+FFFD (UTF-8 cannot hold one).
inline void appendUtf8(const StrView &s, std::string &out)
{
    visitUnits(s, [&out](const auto *units, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            appendUtf8(char32_t(units[i]), out);
    });
}

// UTF-16 in UTF-8, a lone surrogate as U+FFFD (the table and the folded plates hold none).
inline void appendUtf8(std::u16string_view text, std::string &out)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (lookup::isHighSurrogate(c) && i + 1 < text.size() && lookup::isLowSurrogate(text[i + 1]))
            c = lookup::fromSurrogates(c, text[++i]);
        appendUtf8(c, out);
    }
}

} // namespace tavelnor
