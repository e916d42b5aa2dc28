#pragma once

// The lookups' rules written again the plain way (copies, find/erase, nothing shared with
// the library), for the fuzz targets to check the library and the form against; and how
// they print a text when a check fails.
#include "PlateTable.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plain {

inline std::u16string asciiUpper(std::u16string text)
{
    for (char16_t &c : text) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

inline std::u16string expectedPlateSearch(std::u16string_view province, std::u16string_view letters)
{
    std::u16string search(province);
    search += letters;
    return asciiUpper(std::move(search));
}

// Searching on from the erase point never finds a match that the erase itself created
// (it would start before that point), so each pass only removes what was there before it.
inline std::u16string expectedPlaceSearch(std::u16string_view text)
{
    std::u16string search(text);
    for (std::u16string_view word : {u"省", u"地区", u"市", u"（", u"）"}) {
        for (auto pos = search.find(word); pos != std::u16string::npos; pos = search.find(word, pos))
            search.erase(pos, word.size());
    }
    return asciiUpper(std::move(search));
}

// Every table line upper-cased, made once.
inline const std::vector<std::u16string> &upperTable()
{
    static const std::vector<std::u16string> lines = [] {
        std::vector<std::u16string> out;
        for (std::size_t i = 0; i < lookup::PlateTable::lineCount(); ++i)
            out.push_back(asciiUpper(std::u16string(lookup::PlateTable::line(i))));
        return out;
    }();
    return lines;
}

// Code units in hex, so that invisible and unpaired ones show.
inline void printUnits(const char *label, std::u16string_view text)
{
    constexpr std::size_t kShown = 200;
    std::fprintf(stderr, "  %s (%zu code units):", label, text.size());
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i)
        std::fprintf(stderr, " %04X", static_cast<unsigned>(text[i]));
    std::fprintf(stderr, "%s\n", text.size() > kShown ? " ..." : "");
}

// Ends the run on a failed check, showing what failed and the input, as bytes and as text.
[[noreturn]] inline void failOn(const char *target, const char *what, std::string_view bytes,
                                std::u16string_view text)
{
    std::fprintf(stderr, "\n%s: %s\n  bytes (%zu):", target, what, bytes.size());
    for (unsigned char b : bytes.substr(0, 200))
        std::fprintf(stderr, " %02X", b);
    std::fprintf(stderr, "\n");
    printUnits("text", text);
    std::abort();
}

// Strict UTF-8 to UTF-16, nothing when malformed, the textbook way: the lead byte's leading ones give the
// length, the value is gathered, and only then is it judged (shortest form, no surrogate, at most U+10FFFF).
inline std::optional<std::u16string> decodeUtf8(std::string_view bytes)
{
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        while (length < 8 && (lead & (0x80u >> length)))
            ++length;
        if (length == 0) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (length == 1 || length > 4 || i + length > bytes.size())
            return std::nullopt;
        char32_t c = lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char b = static_cast<unsigned char>(bytes[i + k]);
            if ((b & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (b & 0x3F);
        }
        const std::size_t shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (shortest != length || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return std::nullopt;
        if (c < 0x10000) {
            out.push_back(char16_t(c));
        } else {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        i += length;
    }
    return out;
}

} // namespace plain
