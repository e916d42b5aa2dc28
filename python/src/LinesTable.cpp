#include "LinesTable.h"

#include "ArrowBuild.h"
#include "PyText.h"

#include "PlateTable.h"

#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace tavelnor {

namespace {

struct TableText
{
    std::string utf8;
    std::vector<std::pair<std::int32_t, std::int32_t>> spans; // by line

    TableText()
    {
        for (const std::u16string_view line : lookup::PlateTable::lines()) {
            const auto at = std::int32_t(utf8.size());
            appendUtf8(line, utf8);
            spans.emplace_back(at, std::int32_t(utf8.size()) - at);
        }
    }
};

const TableText &table()
{
    static const TableText *text = new TableText; // never freed: views point into it
    return *text;
}

// The answers' lines are the table's own (views of its lines).
LinesBlock blockOf(const std::vector<std::u16string_view> &lines)
{
    LinesBlock block;
    const auto &all = lookup::PlateTable::lines();
    for (const std::u16string_view line : lines) {
        appendUtf8(line, block.bytes);
        block.ends.push_back(std::int32_t(block.bytes.size()));
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].data() != line.data())
                continue;
            const auto [offset, length] = table().spans[i];
            arrow::ViewColumn views;
            views.pushIn(std::string_view(table().utf8).substr(std::size_t(offset), std::size_t(length)), 0,
                         offset);
            std::memcpy(block.views.emplace_back().data(), views.rawViews(), 16);
            break;
        }
    }
    return block;
}

constexpr std::size_t kProvinces = lookup::PlateTable::kProvinceCount;
constexpr std::size_t kOwn = 0;
constexpr std::size_t kAscii = kOwn + kProvinces;
constexpr std::size_t kSlots = kAscii + kProvinces * 0x80;
// Letters beyond ASCII that find nothing are any character at all: a few thousand are kept.
constexpr std::size_t kMostOthers = 4096;

class Lines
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

std::string_view tableText()
{
    return table().utf8;
}

const LinesBlock &linesBlock(const lookup::PlateReport &report)
{
    static Lines *lines = new Lines; // never freed, as the blocks are read without a lock
    return lines->of(report);
}

} // namespace tavelnor
