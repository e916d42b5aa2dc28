#include "LinesTable.h"

#include "PyText.h"

#include "PlateTable.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace tavelnor {

namespace {

LinesBlock blockOf(const std::vector<std::u16string_view> &lines)
{
    LinesBlock block;
    for (const std::u16string_view line : lines) {
        appendUtf8(line, block.bytes);
        block.ends.push_back(std::int32_t(block.bytes.size()));
    }
    return block;
}

constexpr std::size_t kProvinces = lookup::PlateTable::kProvinceCount;
constexpr std::size_t kOwn = 0;
constexpr std::size_t kAscii = kOwn + kProvinces;
constexpr std::size_t kSlots = kAscii + kProvinces * 0x80;
// Letters beyond ASCII that find nothing are any character at all: a few thousand are kept.
constexpr std::size_t kMostOthers = 4096;

class Table
{
public:
    const LinesBlock &of(const lookup::PlateReport &report)
    {
        using lookup::PlateReport;
        const auto province = std::size_t(report.province);
        switch (report.lines) {
        case PlateReport::Lines::None:
            return m_none;
        case PlateReport::Lines::Own:
            return slot(kOwn + province, report);
        case PlateReport::Lines::Plate:
            break;
        }
        if (report.letterLength == 1 && report.letterUnits[0] < 0x80)
            return slot(kAscii + province * 0x80 + report.letterUnits[0], report);
        return other(report);
    }

private:
    // Made by the first reader that needs it; the others then read it without a lock.
    const LinesBlock &slot(std::size_t i, const lookup::PlateReport &report)
    {
        if (const LinesBlock *made = m_slots[i].load(std::memory_order_acquire))
            return *made;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (const LinesBlock *made = m_slots[i].load(std::memory_order_relaxed))
            return *made;
        const LinesBlock *made = new LinesBlock(blockOf(lookup::reportLines(report)));
        m_slots[i].store(made, std::memory_order_release);
        return *made;
    }

    const LinesBlock &other(const lookup::PlateReport &report)
    {
        auto key = std::make_pair(std::size_t(report.province), std::u16string(report.letter()));
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (const auto at = m_others.find(key); at != m_others.end())
            return at->second;
        LinesBlock block = blockOf(lookup::reportLines(report));
        if (block.ends.empty() && m_others.size() >= kMostOthers)
            return m_none;
        return m_others.emplace(std::move(key), std::move(block)).first->second;
    }

    const LinesBlock m_none;
    std::array<std::atomic<const LinesBlock *>, kSlots> m_slots{};
    std::mutex m_mutex;
    std::map<std::pair<std::size_t, std::u16string>, LinesBlock> m_others;
};

} // namespace

const LinesBlock &linesBlock(const lookup::PlateReport &report)
{
    static Table *table = new Table; // never freed: chunks handed over may outlive everything
    return table->of(report);
}

} // namespace tavelnor
