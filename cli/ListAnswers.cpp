#include "ListAnswers.h"

#include "RawIo.h"
#include "Utf8.h"
#include "Utf8Char.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace cli {

namespace {

bool isBlank(char16_t c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

// The same for well-formed UTF-8 that was never decoded.
bool isBlankUtf8(std::string_view bytes) noexcept
{
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] == ' ' || bytes[i] == '\t')
            ++i;
        else if (bytes.substr(i).starts_with("\xE3\x80\x80"))
            i += 3;
        else
            return false;
    }
    return true;
}

// The last character of well-formed UTF-8 that is not empty, as the plate folder keeps it
// (U+FFFF for one beyond the Basic Multilingual Plane).
char16_t lastCharacter(std::string_view bytes) noexcept
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    std::size_t at = bytes.size() - 1;
    while (at > 0 && (b[at] & 0xC0) == 0x80)
        --at;
    const lookup::Decoding d = lookup::decodeUtf8Char(b + at, bytes.size() - at);
    return d.c > 0xFFFF ? char16_t(0xFFFF) : char16_t(d.c);
}

// usualPlate, kept file-local for the list's own use, where the compiler folds it into the
// line's answer.
std::optional<UsualPlate> readUsualPlate(std::string_view bytes) noexcept
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    // Every abbreviation is a three-byte character, so three bytes that decode to one are it.
    if (bytes.size() < 4 || (b[0] & 0xF0) != 0xE0 || (b[1] & 0xC0) != 0x80 || (b[2] & 0xC0) != 0x80)
        return std::nullopt;
    const auto province = provinceIndex(char16_t((b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F)));
    if (!province)
        return std::nullopt;
    std::size_t at = 3;
    while (at < bytes.size() && b[at] < 0x80 && isPlateSeparator(b[at]))
        ++at;
    if (at == bytes.size() || b[at] >= 0x80)
        return std::nullopt;
    // The number after the letter is ASCII more often than not.
    if (const std::string_view rest = bytes.substr(at + 1); !isAscii(rest) && !isUtf8(rest))
        return std::nullopt;
    return UsualPlate{*province, char16_t(b[at])};
}

} // namespace

std::optional<UsualPlate> usualPlate(std::string_view bytes) noexcept
{
    return readUsualPlate(bytes);
}

ListAnswers::ListAnswers(QueryKind kind, Format format, Answers &answers, Output &out)
    : m_kind(kind), m_format(format), m_answers(answers), m_out(out), m_facts(out, answers)
{
    for (std::size_t b = 0; b < m_mayEndByKind.size(); ++b)
        m_mayEndByKind[b] = b >= 0x80 || lookup::mayEndPlateAnsweredByKind(char16_t(b));
}

void ListAnswers::line(std::string_view bytes)
{
    if (m_format == Format::Lines)
        answerLine<false>(bytes);
    else
        answerLine<true>(bytes);
}

template <bool kFacts> void ListAnswers::answerLine(std::string_view bytes)
{
    bytes = beginLine(bytes);
    if (bytes.ends_with('\r'))
        bytes.remove_suffix(1);
    if (bytes.size() > kLongestQuery) {
        m_long = {};
        longPiece(bytes);
        endLongLine();
        return;
    }
    if constexpr (kFacts) {
        lineWithFacts(bytes);
        return;
    }
    std::optional<Answer> answer;
    if (m_kind == QueryKind::Plate) {
        if (const auto usual = readUsualPlate(bytes)) {
            // Its first two characters answer it, unless it may be a plate whose kind names no
            // office, which only a few last characters can end.
            if (m_mayEndByKind[static_cast<unsigned char>(bytes.back())]) [[unlikely]]
                answer = usualPlateOrKind(bytes, *usual);
            else
                answer = m_answers.plate({usual->province, std::u16string_view(&usual->letter, 1)});
        }
    }
    if (!answer) {
        const char16_t *const end = decodeUtf8(bytes, m_text.data());
        if (!end) {
            complain("line " + std::to_string(m_lineNumber) + ": not valid UTF-8");
            m_status = Status::Failed;
            return;
        }
        const std::u16string_view text(m_text.data(), std::size_t(end - m_text.data()));
        if (std::ranges::all_of(text, isBlank))
            return;
        if (const auto reading =
                m_kind == QueryKind::Plate ? lookup::readPlate(text) : lookup::PlateReading{};
            lookup::answeredByKind(reading))
            answer = m_answers.byKind(reading);
        else
            answer = m_answers.query(m_kind, text);
        if (!answer) {
            complain("line " + std::to_string(m_lineNumber) + ": not a plate: " + quoted(bytes));
            m_status = Status::Failed;
            return;
        }
    }
    // No match is a row with an empty second column, written like any other row.
    static constexpr std::string_view kNoLine[] = {""};
    m_status = worse(m_status, answer->empty() ? Status::SomeUnmatched : Status::AllMatched);
    for (std::string_view found : answer->empty() ? Answer(kNoLine) : *answer)
        m_out.putRow(bytes, found);
}

// Kept out of the usual plate's way: the answer is then put together in registers, not in
// memory that is read back at once.
[[gnu::noinline]] Answer ListAnswers::usualPlateOrKind(std::string_view bytes, const UsualPlate &usual)
{
    if (lookup::mayEndPlateAnsweredByKind(lastCharacter(bytes))) {
        lookup::PlateFolder whole;
        whole.addUtf8(bytes);
        if (const auto reading = whole.read(); lookup::answeredByKind(reading))
            return m_answers.byKind(reading);
    }
    return m_answers.plate({usual.province, std::u16string_view(&usual.letter, 1)});
}

void ListAnswers::putFacts(std::string_view query, const PlateFacts &facts)
{
    if (m_format == Format::Json && m_kind == QueryKind::Place)
        m_facts.placeJson(query, facts.lines);
    else if (m_format == Format::Json)
        m_facts.json(query, facts);
    else
        m_facts.kindRows(query, facts);
}

void ListAnswers::lineWithFacts(std::string_view bytes)
{
    const auto where = [this] { return "line " + std::to_string(m_lineNumber); };
    // A whole plate is read straight from the bytes; only a line that is none is decoded for
    // the answer the default gives it.
    lookup::PlateFolder folder;
    const bool plates = m_kind == QueryKind::Plate;
    if (plates ? !folder.addUtf8(bytes) : !isUtf8(bytes)) {
        complain(where() + ": not valid UTF-8");
        m_status = Status::Failed;
        putFacts(shownQuery(bytes), notUtf8Facts());
        return;
    }
    const lookup::PlateReading reading = plates ? folder.read() : lookup::PlateReading{};
    if (reading.valid() && m_format == Format::Json) {
        // The usual line of a list: its JSON needs no more than the reading.
        PlateFacts facts;
        facts.reading = reading;
        facts.province = reading.province;
        m_facts.json(bytes, facts);
        return;
    }
    std::u16string_view text;
    std::optional<Answer> answer;
    if (!reading.valid()) {
        text =
            std::u16string_view(m_text.data(), std::size_t(decodeUtf8(bytes, m_text.data()) - m_text.data()));
        if (std::ranges::all_of(text, isBlank))
            return;
        answer = m_answers.query(m_kind, text);
        if (!answer) {
            complain(where() + ": not a plate: " + quoted(bytes));
            m_status = Status::Failed;
        } else {
            m_status = worse(m_status, answer->empty() ? Status::SomeUnmatched : Status::AllMatched);
        }
    }
    putFacts(bytes, plateFacts(m_answers, reading, text, answer));
}

void ListAnswers::longPiece(std::string_view bytes)
{
    if (m_long.start.empty())
        m_long.start = bytes.substr(0, kLongestQuote + 1); // enough to see where a character starts
    if (!m_long.valid)
        return;
    m_long.valid = isUtf8(bytes);
    m_long.blank = m_long.blank && m_long.valid && isBlankUtf8(bytes);
    // Separators may pad a whole plate to any length; the folder keeps the few characters its
    // reading needs, and once the text is longer than any plate the rest is not decoded.
    if (m_long.valid && m_kind == QueryKind::Plate && !m_long.plate.settled()) {
        std::u16string piece;
        decodeUtf8(bytes, piece);
        m_long.plate.add(piece);
    }
}

// Too long to match anything, the line is still reported as what it is.
void ListAnswers::endLongLine()
{
    const std::string where = "line " + std::to_string(m_lineNumber);
    const bool facts = m_format != Format::Lines;
    const std::string shown = facts ? wellFormedStart(m_long.start, kLongestQuote) : std::string();
    if (!m_long.valid) {
        complain(where + ": not valid UTF-8");
        m_status = Status::Failed;
        if (facts)
            putFacts(shown, notUtf8Facts());
        return;
    }
    if (m_long.blank)
        return; // skipped, as a short blank line is
    const lookup::PlateReading reading = m_long.plate.read();
    if (!facts && m_kind == QueryKind::Plate && lookup::answeredByKind(reading)) {
        // Separators may pad it to any length: the start of the line stands for it in its row.
        m_out.putRow(wellFormedStart(m_long.start, kLongestQuote), m_answers.byKind(reading)[0]);
        return;
    }
    if (facts && m_kind == QueryKind::Plate && reading.valid()) {
        putFacts(shown, plateFacts(m_answers, reading, {}, std::nullopt));
        return;
    }
    if (facts)
        putFacts(shown,
                 plateFacts(m_answers, reading, {},
                            m_kind == QueryKind::Place ? std::optional<Answer>(Answer()) : std::nullopt));
    if (m_kind == QueryKind::Plate) {
        complain(where + ": not a plate (longer than " + std::to_string(kLongestQuery) +
                 " bytes): " + quoted(m_long.start));
        m_status = Status::Failed;
    } else {
        complain(where + ": no match (longer than " + std::to_string(kLongestQuery) +
                 " bytes): " + quoted(m_long.start));
        m_status = worse(m_status, Status::SomeUnmatched);
    }
}

void ListAnswers::readAll(int fd)
{
    // The format is chosen once for the whole list, not asked again at every line.
    if (m_format == Format::Lines)
        readLines<false>(fd);
    else
        readLines<true>(fd);
}

template <bool kFacts> void ListAnswers::readLines(int fd)
{
    std::vector<char> buffer(std::size_t(1) << 16);
    std::size_t held = 0; // bytes of an unfinished line at the start of the buffer
    bool inLong = false;  // that line has outgrown kLongestQuery and goes to m_long in pieces
    // Someone at a terminal gets each answer at once; any other reader gets the answers held
    // back whenever the input pauses, so a slow writer (a person, `tail -f`) sees them as it
    // goes on, while a list that streams in still leaves in full buffers.
    const bool eachLine = m_out.toTerminal();
    for (;;) {
        if (m_out.holding() && rawio::readMayWait(fd))
            m_out.flush();
        // The answers' reader has gone: nothing more is read, however long the input.
        if (m_out.error())
            return;
        const long long n = rawio::readSome(fd, buffer.data() + held, buffer.size() - held);
        if (n < 0) {
            complain(std::string("cannot read the list: ") + std::strerror(errno));
            m_status = Status::Failed;
            return;
        }
        if (n == 0)
            break;
        const char *start = buffer.data();
        const char *const end = buffer.data() + held + std::size_t(n);
        // Only the new bytes can hold the next newline.
        const char *from = start + held;
        while (const auto *newline =
                   static_cast<const char *>(std::memchr(from, '\n', std::size_t(end - from)))) {
            std::string_view bytes(start, std::size_t(newline - start));
            if (inLong) {
                if (bytes.ends_with('\r'))
                    bytes.remove_suffix(1);
                longPiece(bytes);
                endLongLine();
                inLong = false;
            } else {
                answerLine<kFacts>(bytes);
                if (eachLine)
                    m_out.flush();
            }
            start = from = newline + 1;
        }
        held = std::size_t(end - start);
        // Room for a byte order mark and a CR besides the longest query.
        if (!inLong && held > kLongestQuery + kByteOrderMark.size() + 1) {
            m_long = {};
            inLong = true;
            const std::string_view begun = beginLine(std::string_view(start, held));
            start += held - begun.size();
            held = begun.size();
        }
        if (inLong) {
            const std::string_view piece(start, held);
            const std::size_t keep = unfinishedTail(piece);
            longPiece(piece.substr(0, held - keep));
            start += held - keep;
            held = keep;
        }
        std::memmove(buffer.data(), start, held);
    }
    if (inLong) {
        std::string_view bytes(buffer.data(), held);
        if (bytes.ends_with('\r'))
            bytes.remove_suffix(1);
        longPiece(bytes);
        endLongLine();
    } else if (held > 0) {
        answerLine<kFacts>(std::string_view(buffer.data(), held));
    }
}

} // namespace cli
