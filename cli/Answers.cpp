#include "Answers.h"

#include "Lookups.h"
#include "PlateTable.h"
#include "Utf8.h"

namespace cli {

using lookup::PlateTable;

Answers::Answers()
    : m_utf8Lines(PlateTable::lineCount()), m_plateAscii(PlateTable::kProvinceCount * (kAsciiLetters + 1))
{
    for (std::size_t i = 0; i < PlateTable::lineCount(); ++i)
        appendUtf8(PlateTable::line(i), m_utf8Lines[i]);
}

Answer Answers::scan(std::u16string_view search) const
{
    // The window's scan over the same lines; each match is known by its place in the table.
    Answer found;
    const auto &lines = PlateTable::lines();
    lookup::scanLines(search, lines, [&](const lookup::PlateLine &line) {
        found.emplace_back(m_utf8Lines[std::size_t(&line - lines.data())]);
    });
    return found;
}

const Answer &Answers::plate(const PlateQuery &plate)
{
    const std::u16string_view province = PlateTable::provinces()[plate.province];
    const std::size_t letter = plate.letter.empty() ? kNoLetter
                               : plate.letter.size() == 1 && plate.letter[0] < kAsciiLetters
                                   ? std::size_t(plate.letter[0])
                                   : kAsciiLetters + 1;
    if (letter <= kNoLetter) {
        auto &slot = m_plateAscii[plate.province * (kAsciiLetters + 1) + letter];
        if (!slot)
            slot = std::make_unique<Answer>(scan(lookup::plateSearchText(province, plate.letter)));
        return *slot;
    }
    // The search text names province and letter, so it is the key.
    return remembered(m_plateOther, lookup::plateSearchText(province, plate.letter));
}

const Answer &Answers::place(std::u16string_view text)
{
    return remembered(m_place, lookup::placeSearchText(text));
}

const Answer *Answers::query(QueryKind kind, std::u16string_view text)
{
    if (kind == QueryKind::Place)
        return &place(text);
    const auto parsed = parsePlate(text);
    return parsed ? &plate(*parsed) : nullptr;
}

const Answer &Answers::remembered(Memo &memo, std::u16string search)
{
    if (const auto at = memo.find(search); at != memo.end())
        return at->second;
    if (memo.size() >= kMemoLimit) {
        m_uncached = scan(search);
        return m_uncached;
    }
    Answer answer = scan(search);
    return memo.emplace(std::move(search), std::move(answer)).first->second;
}

} // namespace cli
