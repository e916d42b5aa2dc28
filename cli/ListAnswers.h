#pragma once

// The list form: one query a line from a file descriptor, answered as rows
// "query<TAB>line", or "query<TAB>" when nothing matched.
#include "Answers.h"
#include "Output.h"
#include "PlateFacts.h"
#include "PlateKinds.h"
#include "Status.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// The usual plate in a list: an abbreviation, ASCII separators, an ASCII letter, then
// anything well-formed (粤B12345, 粤 b 12345, 粤B·12345). Read from the bytes as parsePlate
// reads the decoded text, it spares decoding the line; null for any other line, which is then
// decoded and parsed in full. Where it answers, parsePlate of the decoded line gives the same.
struct UsualPlate
{
    std::size_t province; // index into the table's provinces, as parsePlate gives it
    char16_t letter;      // ASCII, as written
};
std::optional<UsualPlate> usualPlate(std::string_view bytes) noexcept;

class ListAnswers
{
public:
    ListAnswers(QueryKind kind, Format format, Answers &answers, Output &out);

    // Answers one line (its newline removed). Lines are counted from 1 for the messages.
    // A CR ending the line (CRLF input) and a byte order mark opening the first line are not
    // part of the query; empty and blank lines are skipped.
    void line(std::string_view bytes);

    // Reads `fd` to its end, answering every line; a last line without a newline counts.
    // Whatever the lines' lengths, no more than about kLongestQuery bytes of one are held.
    // The answers leave line by line to a terminal, and to anything else before a read that
    // may wait; once a write has failed, nothing more is read.
    void readAll(int fd);

    Status status() const noexcept { return m_status; }

private:
    // A line longer than kLongestQuery, taken in pieces that each end before a character:
    // only its start (for the message), whether it is blank or malformed, and, for --json
    // and --kind, the little a whole plate's reading needs are kept.
    struct LongLine
    {
        std::string start;
        bool valid = true;
        bool blank = true;
        lookup::PlateFolder plate;
    };
    // Counts the line and drops a byte order mark opening the first.
    std::string_view beginLine(std::string_view bytes)
    {
        if (++m_lineNumber == 1 && bytes.starts_with(kByteOrderMark))
            bytes.remove_prefix(kByteOrderMark.size());
        return bytes;
    }
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // A usual plate whose last byte may end one answered by its kind: its answer either way.
    Answer usualPlateOrKind(std::string_view bytes, const UsualPlate &usual);
    void longPiece(std::string_view bytes);
    void endLongLine();
    template <bool kFacts> void answerLine(std::string_view bytes);
    template <bool kFacts> void readLines(int fd);
    // A line answered with --json or --kind.
    void lineWithFacts(std::string_view bytes);
    // Writes the facts of one plate or place in the chosen format.
    void putFacts(std::string_view query, const PlateFacts &facts);

    QueryKind m_kind;
    Format m_format;
    Answers &m_answers;
    Output &m_out;
    FactsWriter m_facts;
    std::size_t m_lineNumber = 0;
    Status m_status = Status::AllMatched;
    std::array<char16_t, kLongestQuery> m_text; // the line in UTF-16, reused
    LongLine m_long;
    // By a usual plate's last byte: whether it may be a whole plate answered by its kind, to
    // be read in full (any byte of a character beyond ASCII may be).
    std::array<bool, 256> m_mayEndByKind{};
};

} // namespace cli
