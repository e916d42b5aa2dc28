#include "PlateFacts.h"

#include "ProvinceNames.h"
#include "Utf8.h"

namespace cli {

using lookup::PlateProblem;
using lookup::PlateReading;
using lookup::PlateRegion;

PlateFacts plateFacts(Answers &answers, const PlateReading &reading, std::u16string_view text,
                      std::optional<Answer> plain)
{
    PlateFacts facts;
    facts.reading = reading;
    if (reading.valid()) {
        facts.province = reading.province;
        if (reading.region == PlateRegion::Office) {
            const char16_t office = reading.office;
            facts.lines = answers.plate({std::size_t(reading.province), std::u16string_view(&office, 1)});
        }
        return facts;
    }
    if (plain) {
        facts.lines = *plain;
        if (const auto parsed = parsePlate(text))
            facts.province = int(parsed->province);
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

// A JSON string. Only '"', '\' and the control characters need escaping; everything else,
// the UTF-8 of Chinese text included, is written as it is, but for the three characters that
// readers splitting on Unicode's line breaks would take for the end of a line (U+0085, U+2028,
// U+2029): escaped, they keep each object on one line for every reader.
void FactsWriter::string(std::string_view utf8)
{
    m_out.put('"');
    std::size_t from = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == 0xC2 || c == 0xE2) {
            const std::string_view at = utf8.substr(i);
            const char *escaped = at.starts_with("\xC2\x85")       ? "\\u0085"
                                  : at.starts_with("\xE2\x80\xA8") ? "\\u2028"
                                  : at.starts_with("\xE2\x80\xA9") ? "\\u2029"
                                                                   : nullptr;
            if (escaped) {
                m_out.put(utf8.substr(from, i - from));
                m_out.put(escaped);
                i += c == 0xC2 ? 1 : 2;
                from = i + 1;
            }
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_out.put(utf8.substr(from, i - from));
        from = i + 1;
        switch (c) {
        case '"':
            m_out.put("\\\"");
            break;
        case '\\':
            m_out.put("\\\\");
            break;
        case '\n':
            m_out.put("\\n");
            break;
        case '\r':
            m_out.put("\\r");
            break;
        case '\t':
            m_out.put("\\t");
            break;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            m_out.put(std::string_view(escaped, sizeof escaped));
        }
        }
    }
    m_out.put(utf8.substr(from));
    m_out.put('"');
}

void FactsWriter::lineArray(Answer lines)
{
    m_out.put('[');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            m_out.put(',');
        string(lines[i]);
    }
    m_out.put(']');
}

void FactsWriter::json(std::string_view query, const PlateFacts &facts)
{
    const PlateReading &r = facts.reading;
    m_out.put("{\"query\":");
    string(query);
    m_out.put(",\"kind\":");
    if (r.valid())
        string(lookup::kindCode(r.kind));
    else
        m_out.put("null");
    m_out.put(r.valid() ? ",\"valid\":true,\"problem\":" : ",\"valid\":false,\"problem\":");
    if (r.valid())
        m_out.put("null");
    else
        string(lookup::problemCode(r.problem));
    m_out.put(",\"province\":");
    if (facts.province >= 0) {
        string(m_abbreviations[std::size_t(facts.province)]);
        m_out.put(",\"provinceName\":");
        string(m_names[std::size_t(facts.province)]);
    } else {
        m_out.put("null,\"provinceName\":null");
    }
    m_out.put(",\"lines\":");
    lineArray(facts.lines);
    if (r.valid() && r.kind == lookup::PlateKind::NewEnergy)
        m_out.put(r.large ? ",\"size\":\"large\"" : ",\"size\":\"small\"");
    else
        m_out.put(",\"size\":null");
    if (r.valid() && r.kind == lookup::PlateKind::NewEnergy)
        m_out.put(r.electric ? ",\"electric\":true}\n" : ",\"electric\":false}\n");
    else
        m_out.put(",\"electric\":null}\n");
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
