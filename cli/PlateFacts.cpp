#include "PlateFacts.h"

#include "ProvinceNames.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {

using lookup::PlateProblem;
using lookup::PlateReading;
using lookup::PlateRegion;

namespace {

// PlateFacts::tailKey of a problem, a province (-1: none) and the ASCII character after the
// abbreviation (-1: none). Each out of its range would be another's key, or past the tails.
constexpr int tailKey(PlateProblem problem, int province, int letter)
{
    if (std::size_t(problem) >= lookup::kPlateProblems || province < -1 || province + 1 >= kTailProvinces ||
        letter < -1 || letter + 1 >= kTailLetters)
        std::abort();
    return (int(problem) * kTailProvinces + province + 1) * kTailLetters + letter + 1;
}
static_assert(tailKey(PlateProblem(lookup::kPlateProblems - 1), kTailProvinces - 2, kTailLetters - 2) ==
              kTailKeys - 1);

} // namespace

PlateFacts plateFacts(Answers &answers, const PlateReading &reading, std::u16string_view text,
                      const std::optional<Answer> &plain)
{
    PlateFacts facts;
    facts.reading = reading;
    if (reading.valid()) {
        facts.province = reading.province;
        if (reading.region == PlateRegion::Office) {
            const char16_t letter = reading.office;
            facts.lines = answers.plate({std::size_t(reading.province), std::u16string_view(&letter, 1)});
        }
        return facts;
    }
    if (!plain) {
        facts.tailKey = tailKey(reading.problem, -1, -1);
        return facts;
    }
    facts.lines = *plain;
    if (const auto parsed = parsePlate(text)) {
        facts.province = int(parsed->province);
        // The default's lines follow from the abbreviation and the letter.
        if (parsed->letter.empty() || (parsed->letter.size() == 1 && parsed->letter[0] < 0x80))
            facts.tailKey = tailKey(reading.problem, facts.province,
                                    parsed->letter.empty() ? -1 : int(parsed->letter[0]));
    }
    return facts;
}

PlateFacts notUtf8Facts()
{
    PlateFacts facts;
    facts.reading.problem = PlateProblem::NotUtf8;
    return facts;
}

std::string shownQuery(std::string_view bytes)
{
    if (bytes.size() <= kLongestQuery && isUtf8(bytes))
        return std::string(bytes);
    return wellFormedStart(bytes, kLongestQuote);
}

namespace {

// Where the JSON goes: the output itself, or a string kept for the next queries alike.
struct StringSink
{
    std::string &text;
    void put(std::string_view bytes) { text.append(bytes); }
    void put(char c) { text.push_back(c); }
};

// Straight into the output's buffer, where room was made for it.
struct RawSink
{
    char *at;
    void put(std::string_view bytes) { at = Output::copy(at, bytes); }
    void put(char c) { *at++ = c; }
};

// Whether the eight bytes at `first` and the eight at `second` hold none that JSON may need to
// escape: the controls, '"', '\\', and the leads of U+0085 and U+2028/U+2029 (below).
bool cleanWords(const char *first, const char *second) noexcept
{
    std::uint64_t a, b;
    std::memcpy(&a, first, 8);
    std::memcpy(&b, second, 8);
#if defined(__SSE2__)
    const __m128i v = _mm_set_epi64x(std::int64_t(b), std::int64_t(a));
    const auto is = [&v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v); // v <= 0x1F
    const __m128i look = _mm_or_si128(_mm_or_si128(control, is('"')),
                                      _mm_or_si128(is('\\'), _mm_or_si128(is('\xC2'), is('\xE2'))));
    return _mm_movemask_epi8(look) == 0;
#else
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    const auto hasZero = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighs; };
    const auto looks = [&](std::uint64_t w) {
        return ((w - 0x20 * kOnes) & ~w & kHighs) | hasZero(w ^ ('"' * kOnes)) | hasZero(w ^ ('\\' * kOnes)) |
               hasZero(w ^ (0xC2 * kOnes)) | hasZero(w ^ (0xE2 * kOnes));
    };
    return !(looks(a) | looks(b));
#endif
}

// A JSON string. Only '"', '\\' and the control characters need escaping; everything else,
// the UTF-8 of Chinese text included, is written as it is, but for the three characters that
// readers splitting on Unicode's line breaks would take for the end of a line (U+0085, U+2028,
// U+2029): escaped, they keep each object on one line for every reader.
template <typename Sink> void jsonString(Sink &out, std::string_view utf8)
{
    // The bytes that may need escaping: controls, '"', '\\', and the leads of U+0085 and
    // U+2028/U+2029.
    static constexpr auto kLook = [] {
        std::array<bool, 256> look{};
        for (int c = 0; c < 0x20; ++c)
            look[std::size_t(c)] = true;
        look['"'] = look['\\'] = look[0xC2] = look[0xE2] = true;
        return look;
    }();
    out.put('"');
    // Most texts need nothing escaped: checked sixteen bytes at a time (two words, the last
    // overlapping the one before, so that a plate's 9 to 17 bytes take one or two checks),
    // they are written whole.
    if (utf8.size() >= 8) {
        bool clean = true;
        std::size_t at = 0;
        for (; clean && at + 16 <= utf8.size(); at += 16)
            clean = cleanWords(utf8.data() + at, utf8.data() + at + 8);
        if (clean && at < utf8.size())
            clean = cleanWords(utf8.data() + (utf8.size() >= 16 ? utf8.size() - 16 : 0),
                               utf8.data() + utf8.size() - 8);
        if (clean) {
            out.put(utf8);
            out.put('"');
            return;
        }
    }
    std::size_t from = 0;
    std::size_t i = 0;
    for (; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (!kLook[c])
            continue;
        if (c == 0xC2 || c == 0xE2) {
            const std::string_view at = utf8.substr(i);
            const char *escaped = at.starts_with("\xC2\x85")       ? "\\u0085"
                                  : at.starts_with("\xE2\x80\xA8") ? "\\u2028"
                                  : at.starts_with("\xE2\x80\xA9") ? "\\u2029"
                                                                   : nullptr;
            if (escaped) {
                out.put(utf8.substr(from, i - from));
                out.put(escaped);
                i += c == 0xC2 ? 1 : 2;
                from = i + 1;
            }
            continue;
        }
        out.put(utf8.substr(from, i - from));
        from = i + 1;
        switch (c) {
        case '"':
            out.put("\\\"");
            break;
        case '\\':
            out.put("\\\\");
            break;
        case '\n':
            out.put("\\n");
            break;
        case '\r':
            out.put("\\r");
            break;
        case '\t':
            out.put("\\t");
            break;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.put(std::string_view(escaped, sizeof escaped));
        }
        }
    }
    out.put(utf8.substr(from));
    out.put('"');
}

template <typename Sink> void jsonLines(Sink &out, Answer lines)
{
    out.put('[');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out.put(',');
        jsonString(out, lines[i]);
    }
    out.put(']');
}

// The pieces of what follows the query. Each is made by one function, whether it is kept
// whole for a kind or written again for a text that is no plate.
std::string kindPiece(const PlateReading &r)
{
    std::string text;
    StringSink out{text};
    out.put(",\"kind\":");
    if (r.valid())
        jsonString(out, lookup::kindCode(r.kind));
    else
        out.put("null");
    out.put(r.valid() ? ",\"valid\":true,\"problem\":" : ",\"valid\":false,\"problem\":");
    if (r.valid())
        out.put("null");
    else
        jsonString(out, lookup::problemCode(r.problem));
    out.put(",\"province\":");
    return text;
}

std::string provincePiece(int province)
{
    if (province < 0)
        return "null,\"provinceName\":null,\"lines\":";
    std::string text;
    StringSink out{text};
    std::string utf8;
    appendUtf8(lookup::PlateTable::provinces()[std::size_t(province)], utf8);
    jsonString(out, utf8);
    out.put(",\"provinceName\":");
    utf8.clear();
    appendUtf8(lookup::provinceName(std::size_t(province)), utf8);
    jsonString(out, utf8);
    out.put(",\"lines\":");
    return text;
}

// By sizeIndex: the size and power of a new-energy plate, nothing for the rest.
std::size_t sizeIndex(const PlateReading &r)
{
    return r.valid() && r.kind == lookup::PlateKind::NewEnergy ? 1 + r.large * 2 + r.electric : 0;
}

std::string sizePiece(std::size_t index)
{
    if (index == 0)
        return ",\"size\":null,\"electric\":null}\n";
    const bool large = (index - 1) & 2, electric = (index - 1) & 1;
    return std::string(large ? ",\"size\":\"large\"" : ",\"size\":\"small\"") +
           (electric ? ",\"electric\":true}\n" : ",\"electric\":false}\n");
}

} // namespace

void appendJsonString(std::string &out, std::string_view utf8)
{
    StringSink sink{out};
    jsonString(sink, utf8);
}

void FactsWriter::string(std::string_view utf8)
{
    jsonString(m_out, utf8);
}

void FactsWriter::lineArray(Answer lines)
{
    jsonLines(m_out, lines);
}

FactsWriter::FactsWriter(Output &out, Answers &answers) : m_out(out), m_answers(answers)
{
    const auto keep = [](Piece &piece, const std::string &text) {
        // The pieces are fixed texts; one too long for its room is a fault of this program.
        if (text.size() > piece.bytes.size())
            std::abort();
        std::memcpy(piece.bytes.data(), text.data(), text.size());
        piece.size = text.size();
    };
    for (std::size_t kind = 0; kind < m_kindPieces.size(); ++kind) {
        PlateReading reading;
        reading.problem = PlateProblem::None;
        reading.kind = lookup::PlateKind(kind);
        keep(m_kindPieces[kind], kindPiece(reading));
    }
    for (std::size_t i = 0; i < m_provincePieces.size(); ++i)
        keep(m_provincePieces[i], provincePiece(int(i) - 1));
    for (std::size_t i = 0; i < m_sizePieces.size(); ++i)
        keep(m_sizePieces[i], sizePiece(i));
}

// Straight into the output's buffer, where room was made for it, as moves of one size: a
// list's plates are of every kind at random, and such moves leave nothing to guess.
char *FactsWriter::putPiece(char *at, const Piece &piece)
{
    std::memcpy(at, piece.bytes.data(), kMove);
    return at + piece.size;
}

// Everything after the query. A valid plate's is put together from pieces kept for every
// kind and province, and its office's lines; any other text's is made once for each
// PlateFacts::tailKey and kept.
void FactsWriter::tail(std::string &text, const PlateFacts &facts) const
{
    StringSink out{text};
    out.put(kindPiece(facts.reading));
    out.put(provincePiece(facts.province));
    jsonLines(out, facts.lines);
    out.put(sizePiece(sizeIndex(facts.reading)));
}

std::string_view FactsWriter::tailOf(const PlateFacts &facts)
{
    if (facts.tailKey < 0) {
        m_scratch.clear();
        tail(m_scratch, facts);
        return m_scratch;
    }
    if (m_tails.empty())
        m_tails.resize(std::size_t(kTailKeys));
    std::string &kept = m_tails[std::size_t(facts.tailKey)];
    if (kept.empty()) {
        // Bounded whatever the list asks: past the limit the made tails are dropped.
        if (m_tailBytes > kTailBytesLimit) {
            for (std::string &t : m_tails)
                std::string().swap(t);
            m_tailBytes = 0;
        }
        tail(kept, facts);
        m_tailBytes += kept.size();
    }
    return kept;
}

// A valid plate's lines as a JSON array, made once for each office (its lines depend on the
// province and the letter alone). The arrays lie end to end, with room after the last for a
// move of kMove bytes from any of them.
std::string_view FactsWriter::officeLines(const PlateFacts &facts)
{
    constexpr std::size_t kLetters = 'Z' - 'A' + 1; // an office's letter is A-Z
    const std::size_t slot =
        std::size_t(facts.province) * kLetters + std::size_t(facts.reading.office - u'A');
    if (m_officeLines.empty())
        m_officeLines.resize(lookup::PlateTable::kProvinceCount * kLetters);
    auto &[at, size] = m_officeLines[slot];
    if (size == 0) {
        m_officeBytes.resize(m_officeBytes.size() - std::min(m_officeBytes.size(), kMove));
        at = std::uint32_t(m_officeBytes.size());
        StringSink out{m_officeBytes};
        const char16_t letter = facts.reading.office;
        jsonLines(out, m_answers.plate({std::size_t(facts.province), std::u16string_view(&letter, 1)}));
        size = std::uint32_t(m_officeBytes.size() - at);
        m_officeBytes.append(kMove, '\0');
    }
    return {m_officeBytes.data() + at, size};
}

// What json() and foundJson() write after the query that is not one of the kept pieces: an
// invalid text's whole tail, or a valid plate's office lines.
std::string_view FactsWriter::madePart(const PlateFacts &facts)
{
    const PlateReading &r = facts.reading;
    return !r.valid() ? tailOf(facts) : r.region == PlateRegion::Office ? officeLines(facts) : "[]";
}

template <typename Sink>
void FactsWriter::putTail(Sink &out, const PlateFacts &facts, std::string_view made) const
{
    const PlateReading &r = facts.reading;
    if (!r.valid()) {
        out.put(made);
        return;
    }
    const Piece &kind = m_kindPieces[std::size_t(r.kind)];
    const Piece &province = m_provincePieces[std::size_t(facts.province + 1)];
    const Piece &size = m_sizePieces[sizeIndex(r)];
    if constexpr (std::is_same_v<Sink, RawSink>) {
        out.at = putPiece(out.at, kind);
        out.at = putPiece(out.at, province);
        if (r.region == PlateRegion::Office) {
            // Most offices' lines are one line, shorter than one move.
            std::size_t i = 0;
            do
                std::memcpy(out.at + i, made.data() + i, kMove);
            while ((i += kMove) < made.size());
            out.at += made.size();
        } else {
            out.put('['); // a kind with no office has no lines
            out.put(']');
        }
        out.at = putPiece(out.at, size);
    } else {
        out.put(std::string_view(kind.bytes.data(), kind.size));
        out.put(std::string_view(province.bytes.data(), province.size));
        out.put(made);
        out.put(std::string_view(size.bytes.data(), size.size));
    }
}

void FactsWriter::json(std::string_view query, const PlateFacts &facts)
{
    static constexpr std::string_view kOpen = "{\"query\":";
    const std::string_view made = madePart(facts);
    // Each byte of the query takes at most six when escaped; the three pieces (at most kMove
    // bytes each) and the lines are moved kMove bytes at a time.
    const std::size_t most = kOpen.size() + 2 + 6 * query.size() + 4 * kMove + made.size();
    if (most > Output::kSize) {
        m_out.put(kOpen);
        string(query);
        putTail(m_out, facts, made);
        return;
    }
    RawSink out{m_out.room(most)};
    out.put(kOpen);
    jsonString(out, query);
    putTail(out, facts, made);
    m_out.commit(out.at);
}

void FactsWriter::foundJson(std::string_view before, std::string_view query, std::string_view plate,
                            const PlateFacts &facts)
{
    m_out.put('{');
    m_out.put(before);
    m_out.put("\"query\":");
    string(query);
    m_out.put(",\"plate\":");
    string(plate);
    putTail(m_out, facts, madePart(facts));
}

void FactsWriter::placeJson(std::string_view query, Answer lines)
{
    m_out.put("{\"query\":");
    string(query);
    m_out.put(",\"lines\":");
    lineArray(lines);
    m_out.put("}\n");
}

std::string_view FactsWriter::kindLine(const PlateFacts &facts)
{
    return m_answers.byKind(facts.reading).front();
}

void FactsWriter::kindLines(const PlateFacts &facts)
{
    for (const std::string_view line : facts.lines) {
        m_out.put(line);
        m_out.put('\n');
    }
    m_out.put(kindLine(facts));
    m_out.put('\n');
}

void FactsWriter::kindRows(std::string_view query, const PlateFacts &facts)
{
    const std::string_view name = kindLine(facts);
    const auto row = [&](std::string_view line) {
        m_out.put(query);
        m_out.put('\t');
        m_out.putRow(name, line);
    };
    if (facts.lines.empty())
        row("");
    for (const std::string_view line : facts.lines)
        row(line);
}

} // namespace cli
