#include "PlateKinds.h"

#include "PlateShapes.h"
#include "ProvinceNames.h"
#include "Utf8Char.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace lookup {

using namespace shapes;

namespace shapes {

// What an entry can stand for: its classes and literal bits.
Classes entryClasses(std::size_t entry) noexcept
{
    if (entry < 0x80)
        return kAsciiClasses[entry];
    const auto &provinces = PlateTable::provinces();
    if (entry >= kFirstProvinceEntry && entry < kFirstProvinceEntry + provinces.size())
        return slotBits(u'p') | literalBit(provinces[entry - kFirstProvinceEntry].front());
    if (const std::size_t literal = entry - kFirstProvinceEntry - provinces.size();
        entry >= kFirstProvinceEntry + provinces.size() && literal < kLiterals.size())
        return literalBit(kLiterals[literal]);
    return 0;
}

namespace {

bool isAbbreviation(char16_t c) noexcept
{
    return std::ranges::any_of(PlateTable::provinces(),
                               [c](std::u16string_view p) { return p.front() == c; });
}

// Some 190,000 instructions: paid by the first reading, not by the window, which never reads
// one. Apart from shapeTables(), so that every later call costs a check and no more.
[[gnu::noinline]] ShapeTables makeShapeTables() noexcept
{
    ShapeTables t;
    for (std::size_t e = 0; e < t.classes.size(); ++e) {
        t.classes[e] = entryClasses(e);
        t.letter[e] = (t.classes[e] & slotBits(u'l')) != 0;
    }
    for (std::size_t s = 0; s < std::size(kShapes); ++s) {
        const std::u16string_view pattern = kShapes[s].pattern;
        const ShapeSet bit = ShapeSet(1u << s);
        PlateReading reading;
        reading.problem = PlateProblem::None;
        reading.kind = kShapes[s].kind;
        reading.region = kShapes[s].region;
        reading.large = kShapes[s].large;
        reading.electric = kShapes[s].electric;
        t.readings[s] = PackedReading(reading);
        t.provinceAt[s] = -1;
        for (std::size_t k = 0; k < pattern.size(); ++k) {
            const Classes need = slotBits(pattern[k]);
            for (std::size_t e = 0; e < 256; ++e)
                t.admits[k][e] |= t.classes[e] & need ? bit : 0;
            // An abbreviation stands where the shape has p, or spells one out (粤Z…港).
            if (t.provinceAt[s] < 0 && (pattern[k] == u'p' || isAbbreviation(pattern[k])))
                t.provinceAt[s] = int(k);
        }
        if (pattern.size() < PlateFolder::kLongestShape)
            t.admits[pattern.size()][kEndEntry] |= bit;
        t.ofLength[pattern.size()] |= bit;
    }
    t.openingSerialFrom.fill(0xFF);
    for (std::size_t e = 0; e < 256; ++e) {
        for (ShapeSet shapes = t.admits[0][e]; shapes != 0; shapes &= shapes - 1) {
            const std::u16string_view pattern = kShapes[std::countr_zero(shapes)].pattern;
            t.openingLengths[e] |= std::uint32_t(1u << pattern.size());
            t.openingSerialFrom[e] =
                std::uint8_t(std::min<std::size_t>(t.openingSerialFrom[e], serialFrom(pattern)));
        }
    }
    return t;
}

} // namespace

const ShapeTables &shapeTables() noexcept
{
    static const ShapeTables tables = makeShapeTables();
    return tables;
}

} // namespace shapes

namespace {

// Whether the character can stand where a shape has `slot`.
bool fits(const ShapeTables &tables, char16_t c, char16_t slot) noexcept
{
    return tables.classes[kPlateEntryOfUnit[c]] & slotBits(slot);
}

// The characters of `serial` that break its rules, if any: a letter no serial takes first (I
// or O, a person's 1 or 0), then too many letters.
PlateProblem serialProblem(const ShapeTables &tables, std::u16string_view serial) noexcept
{
    int letters = 0;
    for (const char16_t c : serial) {
        if (fits(tables, c, u'l') && !fits(tables, c, u's'))
            return PlateProblem::LetterOOrI;
        letters += fits(tables, c, u'l');
    }
    return letters > kMostSerialLetters ? PlateProblem::TooManyLetters : PlateProblem::UnknownShape;
}

// The problem of a text whose length is none of `lengths` (bit n: n characters).
PlateProblem lengthProblem(std::size_t length, std::uint32_t lengths) noexcept
{
    if (length < std::size_t(std::countr_zero(lengths)))
        return PlateProblem::TooShort;
    if (length >= std::size_t(std::bit_width(lengths)))
        return PlateProblem::TooLong;
    return PlateProblem::None;
}

// Whether the text holds, past `from`, what some shape of `shapes` holds there other than a
// serial's digit or letter (an energy letter, 应急): what tells a longer shape of a family
// from a shorter one with a character too many.
bool showsMarks(const ShapeTables &tables, ShapeSet shapes, std::u16string_view chars,
                std::size_t from) noexcept
{
    for (; shapes != 0; shapes &= shapes - 1) {
        const std::u16string_view pattern = kShapes[std::countr_zero(shapes)].pattern;
        bool shows = pattern.size() == chars.size();
        for (std::size_t k = from; k < pattern.size() && shows; ++k)
            shows = pattern[k] == u'd' || pattern[k] == u's' || fits(tables, chars[k], pattern[k]);
        if (shows)
            return true;
    }
    return false;
}

// A text that opens with an abbreviation (its entry `first`).
PlateProblem provinceProblem(const ShapeTables &tables, std::uint8_t first, std::u16string_view chars,
                             std::size_t length) noexcept
{
    const ShapeSet family = tables.admits[0][first];
    const std::uint32_t lengths = tables.openingLengths[first];
    const std::size_t from = tables.openingSerialFrom[first];
    if (const auto problem = lengthProblem(length, lengths); problem != PlateProblem::None)
        return problem;
    // Past the shortest, a length is taken only by a text that shows what marks a shape of it.
    if (length > std::size_t(std::countr_zero(lengths)) &&
        !showsMarks(tables, family & tables.ofLength[length], chars, from))
        return PlateProblem::TooLong;
    std::u16string_view suffix;
    for (const std::u16string_view s : kSuffixes) {
        if (s.size() > suffix.size() && chars.ends_with(s))
            suffix = s;
    }
    bool boundElsewhere = false;
    for (const BoundSuffix &bound : kBoundSuffixes) {
        if (bound.suffix == suffix) {
            boundElsewhere = !chars.starts_with(bound.start);
            if (!boundElsewhere)
                break;
        }
    }
    if (boundElsewhere)
        return PlateProblem::HkMacauOutsideYueZ;
    if (from + suffix.size() > chars.size())
        return PlateProblem::UnknownShape; // no serial
    return serialProblem(tables, chars.substr(from, chars.size() - from - suffix.size()));
}

// Why a text fits no shape. The family of shapes it belongs to is known by how it starts;
// `chars` holds all of the text when length <= 8, and its start otherwise.
PlateProblem diagnose(const ShapeTables &tables, std::u16string_view chars, std::size_t length) noexcept
{
    if (chars.empty())
        return PlateProblem::NotAPlate;
    if (const std::uint8_t first = kPlateEntryOfUnit[chars[0]]; tables.classes[first] & slotBits(u'p'))
        return provinceProblem(tables, first, chars, length);
    for (const LiteralFamily &family : kLiteralFamilies) {
        if (!chars.starts_with(family.start))
            continue;
        if (const auto problem = lengthProblem(length, family.lengths); problem != PlateProblem::None)
            return problem;
        return family.serialFrom == std::u16string_view::npos
                   ? PlateProblem::UnknownShape
                   : serialProblem(tables, chars.substr(family.serialFrom));
    }
    std::uint32_t lengths = 0;
    for (const ClassOpening &opening : kClassOpenings) {
        const std::u16string_view pattern = kShapes[opening.shape].pattern;
        bool known = false;
        if (!opening.suffix.empty()) {
            known = length <= PlateFolder::kLongestShape && fits(tables, chars[0], opening.firstSort) &&
                    chars.ends_with(opening.suffix);
        } else {
            known = chars.size() >= opening.opening;
            for (std::size_t k = 0; k < opening.opening && known; ++k)
                known = fits(tables, chars[k], pattern[k]);
        }
        lengths |= known ? std::uint32_t(1u << pattern.size()) : 0;
    }
    if (lengths != 0) {
        const auto problem = lengthProblem(length, lengths);
        return problem != PlateProblem::None ? problem : PlateProblem::UnknownShape;
    }
    return PlateProblem::NotAPlate;
}

} // namespace

// Built from the abbreviations' own list, which is constant data, not from another file's
// tables that may not be made yet.
const std::array<std::uint8_t, 0x10000> kPlateEntryOfUnit = [] {
    std::array<std::uint8_t, 0x10000> entries;
    entries.fill(kOtherEntry);
    // ASCII is itself; then what the fold ranges and the separators name. Every program that
    // reads a plate makes this table as it starts, so it visits no more.
    for (char32_t unit = 0; unit < 0x80; ++unit)
        entries[unit] = std::uint8_t(unit);
    for (const PlateFoldRange &range : kPlateFoldRanges) {
        for (char32_t unit = range.first; unit <= range.last; ++unit)
            entries[unit] = std::uint8_t(unit - range.first + range.to);
    }
    for (const PlateSeparator &separator : kPlateSeparators)
        entries[separator.c] = kDroppedEntry;
    const auto &provinces = PlateTable::provinces();
    for (std::size_t i = 0; i < provinces.size(); ++i)
        entries[provinces[i].front()] = std::uint8_t(kFirstProvinceEntry + i);
    for (std::size_t i = 0; i < kLiterals.size(); ++i) {
        if (kLiterals[i] >= 0x80 && entries[kLiterals[i]] == kOtherEntry)
            entries[kLiterals[i]] = std::uint8_t(kFirstProvinceEntry + provinces.size() + i);
    }
    return entries;
}();

// The last positions of the shapes that open with an abbreviation and name no office.
const std::array<bool, 256> kEndsPlateAnsweredByKind = [] {
    std::array<bool, 256> ends{};
    for (const Shape &shape : kShapes) {
        // Another file's tables may not be made yet: the abbreviations' own list says which
        // character is one.
        const char16_t first = shape.pattern.front();
        const bool opensWithProvince =
            first == u'p' || std::any_of(PlateTable::provinces().begin(), PlateTable::provinces().end(),
                                         [first](std::u16string_view p) { return p.front() == first; });
        if (shape.region == PlateRegion::Office || !opensWithProvince)
            continue;
        // A character spelled out is its own entry; a class is looked for in every entry (each
        // program pays for this as it starts, so only where a shape asks for it).
        const char16_t last = shape.pattern.back();
        if (kClassNames.find(last) == kClassNames.npos) {
            ends[kPlateEntryOfUnit[last]] = true;
            continue;
        }
        for (std::size_t e = 0; e < ends.size(); ++e)
            ends[e] = ends[e] || (entryClasses(e) & slotBits(last)) != 0;
    }
    return ends;
}();

void PlateFolder::add(std::u16string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size() && !settled(); ++i) {
        char32_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
            c = fromSurrogates(c, text[++i]);
        add(c);
    }
}

bool PlateFolder::addUtf8(std::string_view bytes) noexcept
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    std::size_t count = m_count;
    while (p != end) {
        const unsigned b0 = *p;
        if (b0 < 0x80) {
            count = keep(char16_t(b0), count);
            ++p;
            continue;
        }
        // Nearly every other character of a plate is Chinese: three bytes, led by E1-EC or
        // EE-EF, which admit any two continuation bytes after them.
        if (end - p >= 3 && b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED &&
            ((p[1] << 8 | p[2]) & 0xC0C0) == 0x8080) {
            count = keep(char16_t((b0 & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)), count);
            p += 3;
            continue;
        }
        const Decoding d = decodeUtf8Char(p, std::size_t(end - p));
        if (d.status != Decoded::Whole) {
            m_count = count;
            return false;
        }
        p += d.length;
        count = keep(d.c > 0xFFFF ? char16_t(0xFFFF) : char16_t(d.c), count);
    }
    m_count = count;
    return true;
}

PlateReading PlateFolder::read() const noexcept
{
    // Positions past the text hold kEndEntry: a seven-character text meets it at position 7.
    const ShapeTables &tables = shapeTables();
    ShapeSet fit = tables.ofLength[m_count];
    unsigned letters = 0; // bit k: a letter at position k
    for (std::size_t k = 0; k < kLongestShape; ++k) {
        fit &= tables.admits[k][m_entries[k]];
        letters |= unsigned(tables.letter[m_entries[k]]) << k;
    }
    fit &= ~kTooManyLetters[letters];
    // No text fits two shapes: the first that fits is the one.
    if (fit != 0) {
        const auto s = std::size_t(std::countr_zero(fit));
        // The abbreviation's entry tells its index. Every shape whose region is an office opens
        // with the abbreviation and the office letter.
        const int at = tables.provinceAt[s];
        const int province = at < 0 ? -1 : m_entries[std::size_t(at)] - kFirstProvinceEntry;
        const char16_t office = kShapes[s].region == PlateRegion::Office ? m_chars[1] : u'\0';
        return tables.readings[s].withPlace(province, office);
    }
    PlateReading reading;
    reading.problem = diagnose(tables, folded(), m_count);
    return reading;
}

PlateReading readPlate(std::u16string_view text) noexcept
{
    PlateFolder folder;
    folder.add(text);
    return folder.read();
}

std::string_view kindCode(PlateKind kind) noexcept
{
    switch (kind) {
    case PlateKind::Ordinary:
        return "ordinary";
    case PlateKind::NewEnergy:
        return "new-energy";
    case PlateKind::Coach:
        return "coach";
    case PlateKind::Trailer:
        return "trailer";
    case PlateKind::Police:
        return "police";
    case PlateKind::Temporary:
        return "temporary";
    case PlateKind::HkMacau:
        return "hk-macau";
    case PlateKind::Consulate:
        return "consulate";
    case PlateKind::Embassy:
        return "embassy";
    case PlateKind::Emergency:
        return "emergency";
    case PlateKind::ArmedPolice:
        return "armed-police";
    case PlateKind::CivilAviation:
        return "civil-aviation";
    case PlateKind::Military:
        return "military";
    }
    return "";
}

std::string_view problemCode(PlateProblem problem) noexcept
{
    switch (problem) {
    case PlateProblem::None:
        return "";
    case PlateProblem::NotAPlate:
        return "not-a-plate";
    case PlateProblem::TooShort:
        return "too-short";
    case PlateProblem::TooLong:
        return "too-long";
    case PlateProblem::LetterOOrI:
        return "letter-o-or-i";
    case PlateProblem::TooManyLetters:
        return "too-many-letters";
    case PlateProblem::HkMacauOutsideYueZ:
        return "hk-macau-outside-yue-z";
    case PlateProblem::UnknownShape:
        return "unknown-shape";
    case PlateProblem::NotUtf8:
        return "not-utf-8";
    }
    return "";
}

std::u16string_view problemPhrase(PlateProblem problem) noexcept
{
    switch (problem) {
    case PlateProblem::None:
        return u"";
    case PlateProblem::NotAPlate:
        return u"不是车牌号码";
    case PlateProblem::TooShort:
        return u"号码位数不足";
    case PlateProblem::TooLong:
        return u"号码位数过多";
    case PlateProblem::LetterOOrI:
        return u"序号不用字母O和I（可能是0和1）";
    case PlateProblem::TooManyLetters:
        return u"序号最多两个字母";
    case PlateProblem::HkMacauOutsideYueZ:
        return u"港、澳只用于粤Z号牌";
    case PlateProblem::UnknownShape:
        return u"不符合任何号牌格式";
    case PlateProblem::NotUtf8:
        return u"不是UTF-8文字";
    }
    return u"";
}

namespace {

std::u16string_view kindName(const PlateReading &reading) noexcept
{
    switch (reading.kind) {
    case PlateKind::Ordinary:
        return u"普通汽车号牌";
    case PlateKind::NewEnergy:
        if (reading.large)
            return reading.electric ? u"大型新能源汽车号牌（纯电动）" : u"大型新能源汽车号牌（非纯电动）";
        return reading.electric ? u"小型新能源汽车号牌（纯电动）" : u"小型新能源汽车号牌（非纯电动）";
    case PlateKind::Coach:
        return u"教练汽车号牌";
    case PlateKind::Trailer:
        return u"挂车号牌";
    case PlateKind::Police:
        return u"警用汽车号牌";
    case PlateKind::Temporary:
        return u"临时行驶车号牌";
    case PlateKind::HkMacau:
        return u"港澳入出境车号牌";
    case PlateKind::Consulate:
        return u"领馆汽车号牌";
    case PlateKind::Embassy:
        return u"使馆汽车号牌";
    case PlateKind::Emergency:
        return u"应急救援车辆号牌";
    case PlateKind::ArmedPolice:
        return u"武警号牌";
    case PlateKind::CivilAviation:
        return u"民航号牌";
    case PlateKind::Military:
        return u"军队号牌";
    }
    return u"";
}

} // namespace

std::u16string kindLine(const PlateReading &reading)
{
    if (!reading.valid())
        return std::u16string(kNotAPlatePrefix).append(problemPhrase(reading.problem));
    std::u16string line(kindName(reading));
    // Where the plate names no office, a person still learns the province it is from.
    if (reading.region == PlateRegion::Province && reading.province >= 0)
        line.append(u" ").append(provinceName(std::size_t(reading.province)));
    return line;
}

} // namespace lookup
