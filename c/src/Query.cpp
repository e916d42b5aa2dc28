#include "Query.h"

#include "Utf8.h"

#include "PlateKinds.h"

namespace capi {

Query::Query(std::string_view bytes) noexcept
{
    if (bytes.size() > lookup::kLongestQuery) {
        lookup::PlateFolder folder;
        m_utf8 = folder.addUtf8(bytes);
        m_query = {folder.read(), {}, true};
    } else {
        std::size_t units = 0;
        const auto keep = [this, &units](char32_t c, std::size_t) {
            if (c < 0x10000) {
                m_units[units++] = char16_t(c);
            } else {
                m_units[units++] = lookup::highSurrogateOf(c);
                m_units[units++] = lookup::lowSurrogateOf(c);
            }
        };
        m_utf8 = decodeUtf8(bytes, keep) == bytes.size();
        m_query = lookup::queryText({m_units.data(), units});
    }
    if (!m_utf8) {
        lookup::PlateReading reading;
        reading.problem = lookup::PlateProblem::NotUtf8;
        m_query = {reading, {}, false};
    }
}

lookup::PlateReport Query::report() const noexcept
{
    if (!m_utf8) {
        lookup::PlateReport report;
        report.reading = m_query.reading;
        return report;
    }
    return lookup::plateReport(m_query);
}

} // namespace capi
