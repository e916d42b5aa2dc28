#pragma once

// What --json and --kind tell of a query: the whole plate's kind, or what is wrong with it,
// with the region lines and the province; and how they are written.
#include "Answers.h"
#include "Output.h"
#include "PlateKinds.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

// How the answers are written: the table lines (the default), JSON Lines, or with the kind.
enum class Format { Lines, Json, Kind };

struct PlateFacts
{
    lookup::PlateReading reading; // NotUtf8 when the query's bytes are not UTF-8
    int province = -1;            // the abbreviation's index, or -1
    Answer lines;                 // the region lines, in table order
    // For a text that is no valid plate, what the rest of its JSON object depends on, where
    // that is little (its problem, province and ASCII letter), as a number below kTailKeys;
    // -1 for anything else. Objects alike share one made tail.
    int tailKey = -1;
};

// A tail key counts the problems, then the provinces (none first), then the ASCII characters
// after the abbreviation (none first).
inline constexpr int kTailProvinces = int(lookup::PlateTable::kProvinceCount) + 1;
inline constexpr int kTailLetters = 0x80 + 1;
inline constexpr int kTailKeys = int(lookup::kPlateProblems) * kTailProvinces * kTailLetters;

// A valid plate: its own region. Anything else: `plain`, the default's answer for the same
// text (nothing when the default calls it no plate), and the province the default reads.
PlateFacts plateFacts(Answers &answers, const lookup::PlateReading &reading, std::u16string_view text,
                      const std::optional<Answer> &plain);

// The facts of a query whose bytes are not UTF-8.
PlateFacts notUtf8Facts();

// Appends `utf8` as a JSON string, quotes included: how every string of every JSON object is
// written (the "file" key of --find too), so that all escape alike.
void appendJsonString(std::string &out, std::string_view utf8);

// The query as JSON and --kind rows show it: as given, or, when it is not UTF-8 or longer than
// kLongestQuery, its first 64 bytes with U+FFFD for bad bytes.
std::string shownQuery(std::string_view bytes);

class FactsWriter
{
public:
    // The answers give a valid plate's office lines the first time they are written.
    FactsWriter(Output &out, Answers &answers);

    // One JSON object on a line of its own: {"query":…,"kind":…,…}.
    void json(std::string_view query, const PlateFacts &facts);
    // A plate found inside a text: {, `before` (keys already written, each with its comma),
    // "query" (the plate as written), "plate" (folded), then the keys json() writes after
    // "query".
    void foundJson(std::string_view before, std::string_view query, std::string_view plate,
                   const PlateFacts &facts);
    // {"query":…,"lines":[…]} for a place.
    void placeJson(std::string_view query, Answer lines);
    // The region lines, then the name shown (or 不是有效号牌：and the phrase), a line each.
    void kindLines(const PlateFacts &facts);
    // QUERY<TAB>NAME<TAB>LINE, one row per region line, or one with an empty LINE.
    void kindRows(std::string_view query, const PlateFacts &facts);

private:
    void string(std::string_view utf8);
    void lineArray(Answer lines);
    void tail(std::string &text, const PlateFacts &facts) const;
    // What follows the query, made once for each PlateFacts::tailKey.
    std::string_view tailOf(const PlateFacts &facts);
    std::string_view officeLines(const PlateFacts &facts);
    std::string_view madePart(const PlateFacts &facts);
    template <typename Sink> void putTail(Sink &out, const PlateFacts &facts, std::string_view made) const;
    // The name shown for the plate, or 不是有效号牌：and the problem's phrase (lookup::kindLine).
    std::string_view kindLine(const PlateFacts &facts);

    // A kept piece of JSON goes to the output in moves of this many bytes, whatever its length.
    static constexpr std::size_t kMove = 64;
    struct Piece
    {
        std::array<char, kMove> bytes{};
        std::size_t size = 0;
    };
    static char *putPiece(char *at, const Piece &piece);

    Output &m_out;
    Answers &m_answers;
    // A valid plate's object after the query, in pieces made once: by kind, "kind", "valid"
    // and "problem" (and the name "province"); by province (none first), the province and
    // "provinceName" (and the name "lines"); the office's lines; by sizeIndex(), "size" and
    // "electric".
    std::array<Piece, lookup::kPlateKinds> m_kindPieces;
    std::array<Piece, lookup::PlateTable::kProvinceCount + 1> m_provincePieces;
    std::array<Piece, 1 + 2 * 2> m_sizePieces; // none, then small and large, each not electric and electric
    std::vector<std::pair<std::uint32_t, std::uint32_t>>
        m_officeLines; // where in m_officeBytes, and how long
    std::string m_officeBytes;
    std::string m_scratch; // an invalid reading's tail
    // The tails by PlateFacts::tailKey, made when first needed: a list asks few of them again
    // and again.
    std::vector<std::string> m_tails;
    std::size_t m_tailBytes = 0;
    static constexpr std::size_t kTailBytesLimit = std::size_t(2) << 20;
};

} // namespace cli
