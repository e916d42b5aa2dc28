#pragma once

// The window's two queries with their answers as UTF-8 table lines, remembered so that a
// long list asks the table once per distinct query.
#include "Lookups.h"
#include "PlateKinds.h"
#include "PlateReport.h"
#include "PlateTable.h"
#include "PlateText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cli {

// Plate reading lives with the lookups, which the web page shares.
using lookup::isPlateSeparator;
using lookup::parsePlate;
using lookup::PlateQuery;
using lookup::provinceIndex;

// The matching table lines as stored, in table order, in UTF-8; empty when nothing matched
// (where the window would show its no-result line). A view of what Answers keeps: it holds
// until the next query.
using Answer = std::span<const std::string_view>;

enum class QueryKind { Plate, Place };

// A query longer than this (in bytes of UTF-8) is answered without being read: no plate is
// written that long, and a place that long matches no table line. Lists are read in pieces
// of about this size, so a line of any length costs no more memory than this. The lookups'
// own limit, which the JavaScript package keeps too.
using lookup::kLongestQuery;

class Answers
{
public:
    Answers();
    Answers(const Answers &) = delete;
    Answers &operator=(const Answers &) = delete;

    // The window's plate query with the chooser at `plate.province` and `plate.letter` typed
    // (with no letter: every line that holds the abbreviation anywhere).
    Answer plate(const PlateQuery &plate)
    {
        if (plate.letter.size() == 1 && plate.letter[0] < kAsciiLetters) {
            if (const Answer known = m_asciiPlates[asciiSlot(plate.province, plate.letter[0])]; known.data())
                return known;
        }
        return newPlate(plate);
    }
    // The window's place query for `text`.
    Answer place(std::u16string_view text);
    // A query of either kind as the command line answers it; null for a plate query whose
    // text is not a plate. A plate of only an abbreviation asks where such plates are issued:
    // the lines of that province, not those of others that mention it.
    std::optional<Answer> query(QueryKind kind, std::u16string_view text);
    // A reading's kind line (lookup::kindLine) in UTF-8, as one line: the answer of a plate
    // answered by its kind (lookup::answeredByKind), and --kind's line for any reading.
    Answer byKind(const lookup::PlateReading &reading);

private:
    using Lines = std::vector<std::string_view>;
    // The lines holding `search` (upper-cased), remembered by it: plates and places alike.
    Answer search(std::u16string search);
    Answer newPlate(const PlateQuery &plate);

    std::string m_utf8Table;                   // the table in UTF-8
    std::vector<std::string_view> m_utf8Lines; // and line by line
    std::array<Lines, lookup::PlateTable::kProvinceCount> m_provinceLines;
    // The table lines that hold each abbreviation anywhere, in table order.
    std::array<std::vector<std::reference_wrapper<const lookup::PlateLine>>,
               lookup::PlateTable::kProvinceCount>
        m_mentioning;
    std::size_t m_longestLine = 0; // in code units: a longer search matches nothing

    // Distinct queries in a list are few, but the memo is emptied when it fills, so that it
    // stays small whatever comes in. Most answers are neighbouring lines (a province's block)
    // and are views of m_utf8Lines; the others' lines are kept in m_scattered. No answer's
    // view is null, not even an empty one.
    std::unordered_map<std::u16string, Answer> m_memo;
    std::forward_list<Lines> m_scattered;
    static constexpr std::size_t kMemoLimit = std::size_t(1) << 13;
    // The memo's plate answers again by province and upper-cased ASCII letter, the usual
    // plate, so that a long list finds them without hashing; null where not asked yet.
    static constexpr std::size_t kAsciiLetters = 128;
    std::vector<Answer> m_asciiPlates;
    static std::size_t asciiSlot(std::size_t province, char16_t letter)
    {
        return province * kAsciiLetters + lookup::upperAscii(letter);
    }
    // byKind's lines, made when first asked for: a kind line tells no more than the problem,
    // the kind, its size and power, and the province.
    struct KindLine
    {
        std::string utf8;
        std::string_view line;
    };
    std::unordered_map<std::uint32_t, KindLine> m_kindLines;
};

} // namespace cli
