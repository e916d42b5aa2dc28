#pragma once

// The command line's --json answer (lookup::PlateReport) for a Python str and for the UTF-8 bytes
// of an Arrow value, each read where it lies.
#include "PyText.h"

#include "PlateReport.h"
#include "Utf8Char.h"

#include <string>
#include <string_view>

namespace tavelnor {

// `buffer` holds the UTF-16 of a short text that is no valid plate, which the report's lines
// are read from.
inline lookup::PlateReport reportOf(const StrView &text, std::u16string &buffer)
{
    lookup::QueryText query{foldText(text).read(), {}, longerThanQuery(text)};
    if (!query.reading.valid() && !query.tooLong)
        query.text = utf16Text(text, buffer);
    return lookup::plateReport(query);
}

// The report of bytes that are not UTF-8: that problem alone, as the command line gives it.
inline lookup::PlateReport notUtf8Report() noexcept
{
    lookup::PlateReport report;
    report.reading.problem = lookup::PlateProblem::NotUtf8;
    return report;
}

// Well-formed UTF-8 in UTF-16.
inline std::u16string_view decodeUtf8(std::string_view bytes, std::u16string &buffer)
{
    buffer.clear();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    while (p != end) {
        const lookup::Decoding d = lookup::decodeUtf8Char(p, std::size_t(end - p));
        if (d.status != lookup::Decoded::Whole) {
            buffer += u'\uFFFD';
            p += d.length;
        } else if (d.c > 0xFFFF) {
            buffer += lookup::highSurrogateOf(d.c);
            buffer += lookup::lowSurrogateOf(d.c);
            p += d.length;
        } else {
            buffer += char16_t(d.c);
            p += d.length;
        }
    }
    return buffer;
}

// `wellFormed` false: the bytes are not UTF-8, and the report says so.
inline lookup::PlateReport reportOf(std::string_view bytes, std::u16string &buffer, bool &wellFormed)
{
    lookup::PlateFolder folder;
    wellFormed = folder.addUtf8(bytes);
    if (!wellFormed)
        return notUtf8Report();
    lookup::QueryText query{folder.read(), {}, bytes.size() > lookup::kLongestQuery};
    if (!query.reading.valid() && !query.tooLong)
        query.text = decodeUtf8(bytes, buffer);
    return lookup::plateReport(query);
}

// Well-formed UTF-8 as it is; elsewhere each ill-formed sequence (its maximal part) as U+FFFD,
// as Python's bytes.decode('utf-8', 'replace') and the browsers show it.
inline void appendWellFormed(std::string_view bytes, std::string &out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    while (p != end) {
        const lookup::Decoding d = lookup::decodeUtf8Char(p, std::size_t(end - p));
        if (d.status == lookup::Decoded::Whole)
            out.append(reinterpret_cast<const char *>(p), d.length);
        else
            out += "\xEF\xBF\xBD";
        p += d.length;
    }
}

} // namespace tavelnor
