#pragma once

// A report's region lines, made once for each query they answer and kept: a column of ten
// million plates asks a few hundred queries again and again, and the table's scan costs more
// than the rest of a reading. The kept answers are bounded by the table: a province's own
// lines; its plate query with an ASCII letter (the usual plate); with any other letter only
// the queries that found lines (no more than the table has characters).
#include "PlateReport.h"
#include "PlateTable.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavelnor {

template <typename Lines> class LinesCache
{
public:
    // `make` turns the table's lines (in order) into a Lines; `empty` is the answer without lines.
    template <typename Make>
    const Lines &of(const lookup::PlateReport &report, Make &&make, const Lines &empty)
    {
        using lookup::PlateReport;
        const auto province = std::size_t(report.province);
        switch (report.lines) {
        case PlateReport::Lines::None:
            return empty;
        case PlateReport::Lines::Own:
            return kept(kOwn + province, report, make);
        case PlateReport::Lines::Plate:
            break;
        }
        if (report.letterLength == 1 && report.letterUnits[0] < 0x80)
            return kept(kAscii + province * 0x80 + report.letterUnits[0], report, make);
        auto key = std::make_pair(province, std::u16string(report.letter()));
        if (const auto at = m_others.find(key); at != m_others.end())
            return at->second ? *at->second : empty;
        const auto lines = lookup::reportLines(report);
        // Letters that find nothing are any character at all: a few thousand are kept.
        if (lines.empty()) {
            if (m_others.size() < kMostOthers)
                m_others.emplace(std::move(key), std::nullopt);
            return empty;
        }
        return *m_others.emplace(std::move(key), make(lines)).first->second;
    }

private:
    static constexpr std::size_t kOwn = 0;
    static constexpr std::size_t kAscii = kOwn + lookup::PlateTable::kProvinceCount;
    static constexpr std::size_t kSlots = kAscii + lookup::PlateTable::kProvinceCount * 0x80;

    template <typename Make>
    const Lines &kept(std::size_t slot, const lookup::PlateReport &report, Make &make)
    {
        if (m_slots.empty())
            m_slots.resize(kSlots);
        auto &[made, lines] = m_slots[slot];
        if (!made) {
            lines = make(lookup::reportLines(report));
            made = true;
        }
        return lines;
    }

    std::vector<std::pair<bool, Lines>> m_slots;
    static constexpr std::size_t kMostOthers = 4096;
    std::map<std::pair<std::size_t, std::u16string>, std::optional<Lines>> m_others;
};

} // namespace tavelnor
