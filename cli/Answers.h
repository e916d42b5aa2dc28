#pragma once

// The window's two queries with their answers as UTF-8 table lines, remembered so that a
// long list asks the table once per distinct query.
#include "PlateText.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cli {

// The matching table lines as stored, in table order, in UTF-8; empty when nothing matched
// (where the window would show its no-result line).
using Answer = std::vector<std::string_view>;

enum class QueryKind { Plate, Place };

class Answers
{
public:
    Answers();
    Answers(const Answers &) = delete;
    Answers &operator=(const Answers &) = delete;

    // The window's plate query with the chooser at `plate.province` and `plate.letter` typed.
    const Answer &plate(const PlateQuery &plate);
    // The window's place query for `text`.
    const Answer &place(std::u16string_view text);
    // A query of either kind; null for a plate query whose text is not a plate.
    const Answer *query(QueryKind kind, std::u16string_view text);

private:
    Answer scan(std::u16string_view search) const;
    using Memo = std::unordered_map<std::u16string, Answer>;
    const Answer &remembered(Memo &memo, std::u16string search);

    std::vector<std::string> m_utf8Lines; // the table in UTF-8, line by line

    // Plates: ASCII letters (and no letter) in a flat table, any other letter by key.
    static constexpr std::size_t kAsciiLetters = 128;
    static constexpr std::size_t kNoLetter = kAsciiLetters;
    std::vector<std::unique_ptr<Answer>> m_plateAscii; // [province][letter or kNoLetter]
    Memo m_plateOther;
    // Places by search text.
    Memo m_place;

    // Distinct queries in a list are few, but the maps stay bounded whatever comes in.
    static constexpr std::size_t kMemoLimit = 1 << 16;
    Answer m_uncached;
};

} // namespace cli
