#pragma once

// A caller's text as tavelnor-lookup takes one of its arguments: checked as UTF-8, read as a
// whole plate, and kept in UTF-16 for the table's lines only within the limit (kLongestQuery
// bytes). A longer text is read as it is decoded, in a few bytes whatever its length.
#include "PlateReport.h"

#include <array>
#include <string_view>

namespace capi {

class Query
{
public:
    explicit Query(std::string_view bytes) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    bool utf8() const noexcept { return m_utf8; }
    // The reading (NotUtf8 for bytes that are not UTF-8, with no text), the text within the
    // limit, and whether it is longer.
    const lookup::QueryText &text() const noexcept { return m_query; }
    // --json's facts of it: none of a province or lines for bytes that are not UTF-8.
    lookup::PlateReport report() const noexcept;

private:
    std::array<char16_t, lookup::kLongestQuery> m_units; // never more units than bytes
    bool m_utf8 = true;
    lookup::QueryText m_query;
};

} // namespace capi
