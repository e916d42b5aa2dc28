#include "Texts.h"

#include "Utf8.h"

#include "Lookups.h"
#include "PlateTable.h"
#include "PlateText.h"
#include "PlateTyping.h"
#include "ProvinceNames.h"
#include "Utf8Char.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace capi {

using lookup::PlateTable;

namespace {

constexpr std::size_t kProvinceSlots = PlateTable::kProvinceCount + 1; // none first
constexpr std::size_t kRegions = 3;

// Where a view starts, as a number: views of different lines are ordered by it.
std::uintptr_t address(std::u16string_view text)
{
    return reinterpret_cast<std::uintptr_t>(text.data());
}

bool isNoResult(const std::vector<std::u16string_view> &lines)
{
    return lines.size() == 1 && lines[0] == lookup::NoResultText;
}

} // namespace

const Texts &Texts::get()
{
    // Never destroyed: a thread may still be answering while the program ends.
    static const Texts *const texts = new Texts();
    return *texts;
}

Texts::Offset Texts::add(std::u16string_view text)
{
    const Offset at = m_bytes.size();
    appendUtf8(text, m_bytes);
    m_bytes.push_back('\0');
    return at;
}

Texts::Span Texts::addLines(const std::vector<std::u16string_view> &lines)
{
    Span span{m_pool.size(), 0};
    if (isNoResult(lines))
        return span;
    for (const std::u16string_view line : lines)
        m_pool.push_back(m_lines[tableIndex(line)]);
    span.count = lines.size();
    return span;
}

// The lookups answer with the table's own views: each is known by where it starts and its length.
std::size_t Texts::tableIndex(std::u16string_view tableLine) const
{
    const auto key = std::make_pair(address(tableLine), tableLine.size());
    const auto at =
        std::lower_bound(m_lineIndex.begin(), m_lineIndex.end(), std::make_pair(key, std::size_t(0)));
    if (at == m_lineIndex.end() || at->first != key)
        throw std::logic_error("a lookup answered with a line that is not the table's");
    return at->second;
}

// A letter's key: the province and the letter's code point, a-z as A-Z (the plate query
// upper-cases its search).
std::uint64_t Texts::plateKey(std::size_t province, std::u16string_view letter)
{
    char32_t c = letter.empty() ? 0 : lookup::upperAscii(letter[0]);
    if (letter.size() == 2 && lookup::isHighSurrogate(letter[0]) && lookup::isLowSurrogate(letter[1]))
        c = lookup::fromSurrogates(letter[0], letter[1]);
    else if (letter.size() != 1)
        c = 0x110000; // no character: no line
    return std::uint64_t(province) << 32 | c;
}

// Everything a kind line depends on (lookup::kindLine): an invalid reading's problem; a valid
// one's kind, size and power, region and province.
std::size_t Texts::kindSlot(const lookup::PlateReading &r)
{
    if (!r.valid())
        return std::size_t(r.problem);
    const std::size_t kind = ((std::size_t(r.kind) * 2 + r.large) * 2 + r.electric) * kRegions;
    return lookup::kPlateProblems + (kind + std::size_t(r.region)) * kProvinceSlots +
           std::size_t(r.province + 1);
}

Texts::Texts()
{
    const auto &table = PlateTable::lines();
    for (std::size_t i = 0; i < table.size(); ++i) {
        m_lines.push_back(add(table[i]));
        m_lineIndex.push_back({{address(table[i]), table[i].size()}, i});
    }
    std::sort(m_lineIndex.begin(), m_lineIndex.end());

    for (std::size_t p = 0; p < PlateTable::kProvinceCount; ++p)
        m_own.push_back(addLines(lookup::LookupByProvince(p)));

    // The plate query finds a line only where the abbreviation stands in it with the letter
    // after it, so the letters that follow an abbreviation somewhere in the table are the only
    // ones with lines; every other letter has none.
    std::vector<std::uint64_t> keys;
    for (const std::u16string_view line : table) {
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
            const auto province = lookup::provinceIndex(line[k]);
            if (!province)
                continue;
            keys.push_back(plateKey(*province, line.substr(k + 1, 1)));
            if (k + 2 < line.size())
                keys.push_back(plateKey(*province, line.substr(k + 1, 2)));
        }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const std::uint64_t key : keys) {
        const auto province = std::size_t(key >> 32);
        const auto c = char32_t(key & 0xFFFFFFFF);
        if (c > 0x10FFFF)
            continue;
        std::u16string letter;
        appendUtf16(c, letter);
        m_plates.push_back({key, addLines(lookup::LookupByPlate(PlateTable::provinces()[province], letter))});
    }

    // Every kind line, each text once.
    std::unordered_map<std::u16string, std::size_t> made; // the line, its index in m_pool
    const auto kindLineAt = [&](const lookup::PlateReading &reading) {
        const std::u16string line = lookup::kindLine(reading);
        const auto [at, isNew] = made.try_emplace(line, m_pool.size());
        if (isNew)
            m_pool.push_back(add(line));
        return at->second;
    };
    m_kindLines.resize(lookup::kPlateProblems + lookup::kPlateKinds * 4 * kRegions * kProvinceSlots);
    for (std::size_t problem = 0; problem < lookup::kPlateProblems; ++problem) {
        lookup::PlateReading reading;
        reading.problem = lookup::PlateProblem(problem);
        if (!reading.valid())
            m_kindLines[kindSlot(reading)] = kindLineAt(reading);
    }
    for (std::size_t kind = 0; kind < lookup::kPlateKinds; ++kind) {
        for (const bool large : {false, true}) {
            for (const bool electric : {false, true}) {
                for (std::size_t region = 0; region < kRegions; ++region) {
                    for (int province = -1; province < int(PlateTable::kProvinceCount); ++province) {
                        lookup::PlateReading reading;
                        reading.problem = lookup::PlateProblem::None;
                        reading.kind = lookup::PlateKind(kind);
                        reading.large = large;
                        reading.electric = electric;
                        reading.region = lookup::PlateRegion(region);
                        reading.province = std::int8_t(province);
                        m_kindLines[kindSlot(reading)] = kindLineAt(reading);
                    }
                }
            }
        }
    }

    for (std::size_t p = 0; p < PlateTable::kProvinceCount; ++p) {
        m_abbreviations.push_back(add(PlateTable::provinces()[p]));
        m_provinceNames.push_back(add(lookup::provinceName(p)));
    }
    const auto ascii = [this](std::string_view code) {
        return add(std::u16string(code.begin(), code.end()));
    };
    for (std::size_t kind = 0; kind < lookup::kPlateKinds; ++kind)
        m_kindCodes.push_back(ascii(lookup::kindCode(lookup::PlateKind(kind))));
    for (std::size_t problem = 0; problem < lookup::kPlateProblems; ++problem)
        m_problemCodes.push_back(ascii(lookup::problemCode(lookup::PlateProblem(problem))));
    for (const auto size : {lookup::ReportSize::None, lookup::ReportSize::Small, lookup::ReportSize::Large}) {
        m_sizeCodes.resize(std::max(m_sizeCodes.size(), std::size_t(size) + 1));
        m_sizeCodes[std::size_t(size)] = ascii(lookup::sizeCode(size));
    }
    const Offset characters = add(lookup::plateCharacters());
    m_characters = {characters, m_bytes.size() - 1 - characters};

    // Only now does m_bytes stay where it is.
    for (const Offset offset : m_pool)
        m_pointers.push_back(text(offset));
    if (m_pointers.empty())
        m_pointers.push_back(nullptr); // so that an empty set's lines are never null
}

const char *Texts::line(std::u16string_view tableLine) const
{
    return text(m_lines[tableIndex(tableLine)]);
}

LineSet Texts::own(std::size_t province) const
{
    return set(m_own.at(province));
}

LineSet Texts::plate(std::size_t province, std::u16string_view letter) const
{
    const std::uint64_t key = plateKey(province, letter);
    const auto at = std::lower_bound(m_plates.begin(), m_plates.end(), key,
                                     [](const auto &entry, std::uint64_t k) { return entry.first < k; });
    if (at == m_plates.end() || at->first != key)
        return {m_pointers.data(), 0};
    return set(at->second);
}

LineSet Texts::reportLines(const lookup::PlateReport &report) const
{
    switch (report.lines) {
    case lookup::PlateReport::Lines::Own:
        return own(std::size_t(report.province));
    case lookup::PlateReport::Lines::Plate:
        return plate(std::size_t(report.province), report.letter());
    case lookup::PlateReport::Lines::None:
        break;
    }
    return {m_pointers.data(), 0};
}

LineSet Texts::kindLine(const lookup::PlateReading &reading) const
{
    return {m_pointers.data() + m_kindLines.at(kindSlot(reading)), 1};
}

} // namespace capi
