// The lookup library's own answers for the web page's differential test: one query a line on
// standard input, as "plate<TAB>粤<TAB>B" (the window's plate query), "text<TAB>粤B12345" (a
// written plate in the address, with a whole plate's kind) or "place<TAB>青岛" (the place box, messages with
// plates too); one answer a line on standard output, its lines joined by tabs ("-" for a text that is no
// plate).
#include "Lookups.h"
#include "PlateAnswers.h"
#include "TextAnswer.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// UTF-8 in and out; the queries here are well-formed.
std::u16string utf16(std::string_view bytes)
{
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        for (int k = 1; k <= extra && i + k < bytes.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        i += std::size_t(extra) + 1;
        if (c >= 0x10000) {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::string utf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size())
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

template <typename Line> std::string joined(const std::vector<Line> &lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += '\t';
        out += utf8(lines[i]);
    }
    return out;
}

} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string_view query(line);
        const auto tab = query.find('\t');
        const std::string_view kind = query.substr(0, tab);
        const std::u16string text = utf16(tab == query.npos ? std::string_view() : query.substr(tab + 1));
        if (kind == "plate") {
            const auto second = text.find(u'\t');
            std::cout << joined(lookup::LookupByPlate(std::u16string_view(text).substr(0, second),
                                                      std::u16string_view(text).substr(second + 1)));
        } else if (kind == "text") {
            const auto lines = lookup::plateTextAnswer(text);
            std::cout << (lines ? joined(*lines) : "-");
        } else {
            std::cout << joined(lookup::placeOrTextAnswer(text));
        }
        std::cout << '\n';
    }
}
