#include "PlateFacts.h"

#include "ProvinceNames.h"
#include "Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace cli {

using lookup::PlateProblem;
using lookup::PlateReading;
using lookup::PlateRegion;

PlateFacts plateFacts(Answers &answers, const PlateReading &reading, std::u16string_view text,
                      std::optional<Answer> plain)
{
    static_assert(lookup::PlateTable::kProvinceCount < 32);
    PlateFacts facts;
    facts.reading = reading;
    if (reading.valid()) {
        facts.province = reading.province;
        int office = 0;
        if (reading.region == PlateRegion::Office) {
            const char16_t letter = reading.office;
            facts.lines = answers.plate({std::size_t(reading.province), std::u16string_view(&letter, 1)});
            office = letter - u'A' + 1;
        }
        facts.tailKey =
            ((int(reading.kind) * 4 + reading.large * 2 + reading.electric) * 32 + reading.province + 1) *
                27 +
            office;
        return facts;
    }
    constexpr int kInvalidKeys = (int(lookup::PlateKind::Military) + 1) * 4 * 32 * 27;
    const int problem = int(reading.problem);
    if (!plain) {
        facts.tailKey = kInvalidKeys + problem * 32 * 129;
        return facts;
    }
    facts.lines = *plain;
    if (const auto parsed = parsePlate(text)) {
        facts.province = int(parsed->province);
        // The default's lines follow from the abbreviation and the letter.
        if (parsed->letter.empty() || (parsed->letter.size() == 1 && parsed->letter[0] < 128))
            facts.tailKey = kInvalidKeys + (problem * 32 + facts.province + 1) * 129 +
                            (parsed->letter.empty() ? 0 : parsed->letter[0] + 1);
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

FactsWriter::FactsWriter(Output &out) : m_out(out)
{
    for (std::size_t i = 0; i < lookup::PlateTable::kProvinceCount; ++i) {
        appendUtf8(lookup::PlateTable::provinces()[i], m_abbreviations[i]);
        appendUtf8(lookup::provinceName(i), m_names[i]);
    }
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
    void put(std::string_view bytes)
    {
        std::memcpy(at, bytes.data(), bytes.size());
        at += bytes.size();
    }
    void put(char c) { *at++ = c; }
};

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
    std::size_t from = 0;
    std::size_t i = 0;
    // Eight bytes at a time while none of them needs a look (a word's bytes below 0x20, or
    // equal to one of the four, found without a branch for each).
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    const auto hasZero = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighs; };
    for (; i + 8 <= utf8.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, utf8.data() + i, 8);
        if (((w - 0x20 * kOnes) & ~w & kHighs) | hasZero(w ^ ('"' * kOnes)) | hasZero(w ^ ('\\' * kOnes)) |
            hasZero(w ^ (0xC2 * kOnes)) | hasZero(w ^ (0xE2 * kOnes)))
            break;
    }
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

} // namespace

void FactsWriter::string(std::string_view utf8)
{
    jsonString(m_out, utf8);
}

void FactsWriter::lineArray(Answer lines)
{
    jsonLines(m_out, lines);
}

// Everything after the query: the same for every valid plate of one kind, province and
// office, so those are made once and kept.
void FactsWriter::tail(std::string &text, const PlateFacts &facts) const
{
    const PlateReading &r = facts.reading;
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
    if (facts.province >= 0) {
        jsonString(out, m_abbreviations[std::size_t(facts.province)]);
        out.put(",\"provinceName\":");
        jsonString(out, m_names[std::size_t(facts.province)]);
    } else {
        out.put("null,\"provinceName\":null");
    }
    out.put(",\"lines\":");
    jsonLines(out, facts.lines);
    const bool newEnergy = r.valid() && r.kind == lookup::PlateKind::NewEnergy;
    if (newEnergy)
        out.put(r.large ? ",\"size\":\"large\"" : ",\"size\":\"small\"");
    else
        out.put(",\"size\":null");
    if (newEnergy)
        out.put(r.electric ? ",\"electric\":true}\n" : ",\"electric\":false}\n");
    else
        out.put(",\"electric\":null}\n");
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

void FactsWriter::json(std::string_view query, const PlateFacts &facts)
{
    const std::string_view rest = tailOf(facts);
    static constexpr std::string_view kOpen = "{\"query\":";
    // Each byte of the query takes at most six when escaped.
    const std::size_t most = kOpen.size() + 2 + 6 * query.size() + rest.size();
    if (most > Output::kSize) {
        m_out.put(kOpen);
        string(query);
        m_out.put(rest);
        return;
    }
    RawSink out{m_out.room(most)};
    out.put(kOpen);
    jsonString(out, query);
    out.put(rest);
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
    m_out.put(tailOf(facts));
}

void FactsWriter::placeJson(std::string_view query, Answer lines)
{
    m_out.put("{\"query\":");
    string(query);
    m_out.put(",\"lines\":");
    lineArray(lines);
    m_out.put("}\n");
}

std::string_view FactsWriter::kindName(const PlateFacts &facts)
{
    m_name.clear();
    appendUtf8(lookup::kindLine(facts.reading), m_name);
    return m_name;
}

void FactsWriter::kindLines(const PlateFacts &facts)
{
    for (const std::string_view line : facts.lines) {
        m_out.put(line);
        m_out.put('\n');
    }
    m_out.put(kindName(facts));
    m_out.put('\n');
}

void FactsWriter::kindRows(std::string_view query, const PlateFacts &facts)
{
    const std::string_view name = kindName(facts);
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
