#include "Answers.h"

#include "Lookups.h"
#include "Utf8.h"

#include <algorithm>

namespace cli {

using lookup::PlateTable;

Answers::Answers() : m_asciiPlates(PlateTable::kProvinceCount * kAsciiLetters)
{
    // All lines in one block: a long list reads them over and over.
    std::vector<std::size_t> ends;
    for (const std::u16string_view line : PlateTable::lines()) {
        appendUtf8(line, m_utf8Table);
        ends.push_back(m_utf8Table.size());
        m_longestLine = std::max(m_longestLine, line.size());
    }
    for (std::size_t i = 0, start = 0; i < ends.size(); start = ends[i++]) {
        m_utf8Lines.emplace_back(m_utf8Table.data() + start, ends[i] - start);
        // A province's own lines, which its abbreviation alone answers.
        if (const auto province = provinceIndex(PlateTable::line(i).front());
            province && lookup::isOwnLine(*province, PlateTable::line(i)))
            m_provinceLines[*province].push_back(m_utf8Lines.back());
        for (const char16_t c : PlateTable::line(i)) {
            if (const auto province = provinceIndex(c)) {
                auto &mentioning = m_mentioning[*province];
                if (mentioning.empty() || &mentioning.back().get() != &PlateTable::lines()[i])
                    mentioning.emplace_back(PlateTable::lines()[i]);
            }
        }
    }
}

Answer Answers::search(std::u16string search)
{
    if (search.size() > m_longestLine)
        return {m_utf8Lines.data(), 0};
    if (const auto at = m_memo.find(search); at != m_memo.end())
        return at->second;
    if (m_memo.size() >= kMemoLimit) {
        m_memo.clear();
        m_scattered.clear();
        std::ranges::fill(m_asciiPlates, Answer());
    }
    // The window's scan over the same lines; each match is known by its place in the table.
    std::vector<std::size_t> found;
    const auto &lines = PlateTable::lines();
    const auto note = [&](const lookup::PlateLine &line) {
        found.push_back(std::size_t(&line - lines.data()));
    };
    // A search that starts with an abbreviation (every plate's) can only be in the lines that
    // hold it: a list's first plates then cost little to look up.
    if (const auto province = search.empty() ? std::nullopt : provinceIndex(search.front()))
        lookup::scanLines(search, m_mentioning[*province], note);
    else
        lookup::scanLines(search, lines, note);
    Answer answer(m_utf8Lines.data(), 0);
    if (!found.empty() && found.back() - found.front() + 1 == found.size()) {
        answer = Answer(&m_utf8Lines[found.front()], found.size());
    } else if (!found.empty()) {
        Lines &kept = m_scattered.emplace_front();
        for (const std::size_t i : found)
            kept.push_back(m_utf8Lines[i]);
        answer = kept;
    }
    return m_memo.emplace(std::move(search), answer).first->second;
}

// A plate not met before, or one whose letter is not ASCII.
Answer Answers::newPlate(const PlateQuery &plate)
{
    const Answer answer =
        search(lookup::plateSearchText(PlateTable::provinces()[plate.province], plate.letter));
    if (plate.letter.size() == 1 && plate.letter[0] < kAsciiLetters)
        m_asciiPlates[asciiSlot(plate.province, plate.letter[0])] = answer;
    return answer;
}

Answer Answers::place(std::u16string_view text)
{
    return search(lookup::placeSearchText(text));
}

std::optional<Answer> Answers::query(QueryKind kind, std::u16string_view text)
{
    if (kind == QueryKind::Place)
        return place(text);
    return lookup::answerPlateText(
        text, [this](std::size_t province) { return Answer(m_provinceLines[province]); },
        [this](const PlateQuery &parsed) { return plate(parsed); });
}

Answer Answers::byKind(const lookup::PlateReading &reading)
{
    const std::uint32_t key = std::uint32_t(reading.problem) << 24 | std::uint32_t(reading.kind) << 16 |
                              std::uint32_t(std::uint8_t(reading.province)) << 8 |
                              std::uint32_t(reading.region) << 2 | std::uint32_t(reading.large) << 1 |
                              std::uint32_t(reading.electric);
    auto [at, made] = m_kindLines.try_emplace(key);
    if (made) {
        appendUtf8(lookup::kindLine(reading), at->second.utf8);
        at->second.line = at->second.utf8;
    }
    return Answer(&at->second.line, 1);
}

} // namespace cli
