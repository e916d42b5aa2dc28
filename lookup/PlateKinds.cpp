#include "PlateKinds.h"

#include "ProvinceNames.h"

#include <bit>

namespace lookup {

namespace {

// A shape, one character a position. Lower-case ASCII letters stand for a class; every other
// character is itself:
//   p  one of the 31 abbreviations        l  a letter A-Z (I and O included)
//   d  a digit                            s  a digit or a letter other than I and O
//   e  a new-energy letter, pure electric (D A B C E)
//   f  a new-energy letter, not pure electric (F G H J K)
//   t  an armed-police plate's last: a digit or X B T S J D H
//   m  a military plate's first: V Z H K E B S L J N G C Q
//   n  an embassy plate's first: 1 2 3
// The s positions of a shape hold at most two letters together.
struct Shape
{
    std::u16string_view pattern;
    PlateKind kind;
    PlateRegion region;
    bool large = false;
    bool electric = false;
};

constexpr Shape kShapes[] = {
    {u"plsssss", PlateKind::Ordinary, PlateRegion::Office},
    {u"plesdddd", PlateKind::NewEnergy, PlateRegion::Office, false, true},
    {u"plfsdddd", PlateKind::NewEnergy, PlateRegion::Office, false, false},
    {u"plddddde", PlateKind::NewEnergy, PlateRegion::Office, true, true},
    {u"pldddddf", PlateKind::NewEnergy, PlateRegion::Office, true, false},
    {u"plssss学", PlateKind::Coach, PlateRegion::Office},
    {u"plssss挂", PlateKind::Trailer, PlateRegion::Office},
    {u"plssss警", PlateKind::Police, PlateRegion::Office},
    {u"plssss试", PlateKind::Temporary, PlateRegion::Office},
    {u"plssss超", PlateKind::Temporary, PlateRegion::Office},
    {u"粤Zssss港", PlateKind::HkMacau, PlateRegion::Office},
    {u"粤Zssss澳", PlateKind::HkMacau, PlateRegion::Office},
    {u"plssss领", PlateKind::Consulate, PlateRegion::Office},
    {u"pddddd领", PlateKind::Consulate, PlateRegion::Province},
    {u"nddddd使", PlateKind::Embassy, PlateRegion::None},
    {u"使nddddd", PlateKind::Embassy, PlateRegion::None},
    {u"pXdddd应急", PlateKind::Emergency, PlateRegion::Province},
    {u"pSdddd应急", PlateKind::Emergency, PlateRegion::Province},
    {u"pddddd应急", PlateKind::Emergency, PlateRegion::Province},
    {u"应急pdddX", PlateKind::Emergency, PlateRegion::Province},
    {u"应急pdddS", PlateKind::Emergency, PlateRegion::Province},
    {u"WJpddddt", PlateKind::ArmedPolice, PlateRegion::Province},
    {u"WJddddt", PlateKind::ArmedPolice, PlateRegion::None},
    {u"民航sssss", PlateKind::CivilAviation, PlateRegion::None},
    {u"mlddddd", PlateKind::Military, PlateRegion::None},
};

constexpr bool isDigit(char16_t c) noexcept
{
    return c >= u'0' && c <= u'9';
}

constexpr bool isLetter(char16_t c) noexcept
{
    return c >= u'A' && c <= u'Z';
}

constexpr bool isOneOf(char16_t c, std::u16string_view set) noexcept
{
    return set.find(c) != set.npos;
}

constexpr bool isEnergyLetter(char16_t c) noexcept
{
    return isOneOf(c, u"DABCEFGHJK");
}

bool isProvince(char16_t c) noexcept
{
    return kProvinceOfUnit[c] != 0;
}

bool fits(char16_t c, char16_t slot) noexcept
{
    switch (slot) {
    case u'p':
        return isProvince(c);
    case u'l':
        return isLetter(c);
    case u'd':
        return isDigit(c);
    case u's':
        return isDigit(c) || (isLetter(c) && c != u'I' && c != u'O');
    case u'e':
        return isOneOf(c, u"DABCE");
    case u'f':
        return isOneOf(c, u"FGHJK");
    case u't':
        return isDigit(c) || isOneOf(c, u"XBTSJDH");
    case u'm':
        return isOneOf(c, u"VZHKEBSLJNGCQ");
    case u'n':
        return c >= u'1' && c <= u'3';
    default:
        return c == slot;
    }
}

// Every position of a shape as a set of bits: the nine classes, and one bit for each literal
// character a shape holds. A character's bits are found once; a position then takes one test.
constexpr std::u16string_view kClassNames = u"pldseftmn";
constexpr std::u16string_view kLiterals = u"WJXSZ学挂警试超港澳领使应急民航粤";
using Classes = std::uint32_t;
static_assert(kClassNames.size() + kLiterals.size() <= 32);

constexpr Classes literalBit(char16_t c) noexcept
{
    const auto at = kLiterals.find(c);
    return at == kLiterals.npos ? 0 : Classes(1u << (kClassNames.size() + at));
}

// An ASCII character's bits; no abbreviation is ASCII.
constexpr Classes asciiClasses(char16_t a) noexcept
{
    Classes classes = literalBit(a);
    for (std::size_t k = 0; k < kClassNames.size(); ++k) {
        const char16_t slot = kClassNames[k];
        const bool in = slot == u'l'   ? isLetter(a)
                        : slot == u'd' ? isDigit(a)
                        : slot == u's' ? isDigit(a) || (isLetter(a) && a != u'I' && a != u'O')
                        : slot == u'e' ? isOneOf(a, u"DABCE")
                        : slot == u'f' ? isOneOf(a, u"FGHJK")
                        : slot == u't' ? isDigit(a) || isOneOf(a, u"XBTSJDH")
                        : slot == u'm' ? isOneOf(a, u"VZHKEBSLJNGCQ")
                        : slot == u'n' ? a >= u'1' && a <= u'3'
                                       : false;
        classes |= in ? Classes(1u << k) : 0;
    }
    return classes;
}

constexpr auto kAsciiClasses = [] {
    std::array<Classes, 128> table{};
    for (char16_t a = 0; a < 128; ++a)
        table[a] = asciiClasses(a);
    return table;
}();

constexpr Classes kLetterBit = 1u << 1; // 'l'

// literalBit for a character that is not ASCII, without a search: one is read in every plate.
Classes chineseLiteralBit(char16_t c) noexcept
{
    switch (c) {
#define TAVELNOR_LITERAL(ch)                                                                                 \
    case ch:                                                                                                 \
        return literalBit(ch);
        TAVELNOR_LITERAL(u'学')
        TAVELNOR_LITERAL(u'挂')
        TAVELNOR_LITERAL(u'警')
        TAVELNOR_LITERAL(u'试')
        TAVELNOR_LITERAL(u'超')
        TAVELNOR_LITERAL(u'港')
        TAVELNOR_LITERAL(u'澳')
        TAVELNOR_LITERAL(u'领')
        TAVELNOR_LITERAL(u'使')
        TAVELNOR_LITERAL(u'应')
        TAVELNOR_LITERAL(u'急')
        TAVELNOR_LITERAL(u'民')
        TAVELNOR_LITERAL(u'航')
        TAVELNOR_LITERAL(u'粤')
#undef TAVELNOR_LITERAL
    default:
        return 0;
    }
}

Classes classesOf(char16_t c) noexcept
{
    if (c < 128)
        return kAsciiClasses[c];
    return (isProvince(c) ? Classes(1) : 0) | chineseLiteralBit(c);
}

constexpr Classes slotBits(char16_t slot) noexcept
{
    const auto name = kClassNames.find(slot);
    return name == kClassNames.npos ? literalBit(slot) : Classes(1u << name);
}

struct CompiledShape
{
    const Shape *shape;
    std::size_t length;
    std::array<Classes, 8> need; // the bits a position needs, one of them at least
    std::uint8_t serial;         // the s positions, which hold at most two letters together
    int provinceAt;              // where the abbreviation stands (p, or 粤 written out); -1: none
};

// The shapes by length (7 or 8), by whether they open with an abbreviation, and by the last
// character they admit: a text is only tried against the few shapes that can end as it does
// (an ordinary plate's digit, 学, an energy letter, 急).
struct ShapeGroup
{
    using List = std::array<std::uint8_t, std::size(kShapes) + 1>; // a count, then shape indices
    std::array<List, 128> endingAscii{};                           // by an ASCII last character
    List endingOther{};                                            // shapes with a literal last character
};

struct ShapeGroups
{
    std::array<CompiledShape, std::size(kShapes)> shapes{};
    std::array<ShapeGroup, 4> groups{};
};

constexpr std::size_t groupOf(std::size_t length, bool provinceFirst) noexcept
{
    return (length - 7) * 2 + (provinceFirst ? 1 : 0);
}

constexpr auto kGroups = [] {
    ShapeGroups all;
    const auto add = [](ShapeGroup::List &list, std::size_t shape) {
        list[1 + list[0]++] = std::uint8_t(shape);
    };
    for (std::size_t i = 0; i < std::size(kShapes); ++i) {
        CompiledShape &c = all.shapes[i];
        c.shape = &kShapes[i];
        c.length = kShapes[i].pattern.size();
        c.provinceAt = -1;
        for (std::size_t k = 0; k < c.length; ++k) {
            const char16_t slot = kShapes[i].pattern[k];
            c.need[k] = slotBits(slot);
            c.serial |= slot == u's' ? std::uint8_t(1u << k) : 0;
            if (c.provinceAt < 0 && (slot == u'p' || slot == u'粤'))
                c.provinceAt = int(k);
        }
        const char16_t first = kShapes[i].pattern[0];
        ShapeGroup &group = all.groups[groupOf(c.length, first == u'p' || first == u'粤')];
        const std::size_t last = c.length - 1;
        for (char16_t a = 0; a < 128; ++a) {
            if (kAsciiClasses[a] & c.need[last])
                add(group.endingAscii[a], i);
        }
        if (kShapes[i].pattern[last] >= 128)
            add(group.endingOther, i);
    }
    return all;
}();

// Whether the text fits the shape: each character's bits found as the shape asks for them,
// so that a text is tried position by position and given up at its first misfit.
bool matches(std::u16string_view text, const CompiledShape &shape) noexcept
{
    unsigned serialLetters = 0;
    for (std::size_t i = 0; i < shape.length; ++i) {
        const Classes classes = classesOf(text[i]);
        if (!(classes & shape.need[i]))
            return false;
        serialLetters += (shape.serial >> i) & (classes & kLetterBit ? 1u : 0u);
    }
    return serialLetters <= 2;
}

PlateReading validReading(std::u16string_view text, const CompiledShape &compiled) noexcept
{
    const Shape &shape = *compiled.shape;
    PlateReading reading;
    reading.problem = PlateProblem::None;
    reading.kind = shape.kind;
    reading.region = shape.region;
    reading.large = shape.large;
    reading.electric = shape.electric;
    if (compiled.provinceAt >= 0)
        reading.province = kProvinceOfUnit[text[std::size_t(compiled.provinceAt)]] - 1;
    // Every shape whose region is an office opens with the abbreviation and the office letter.
    if (shape.region == PlateRegion::Office)
        reading.office = text[1];
    return reading;
}

// The characters of `serial` that break its rules, if any: I or O first (a person's 0 or 1),
// then more than two letters.
PlateProblem serialProblem(std::u16string_view serial) noexcept
{
    int letters = 0;
    for (const char16_t c : serial) {
        if (c == u'I' || c == u'O')
            return PlateProblem::LetterOOrI;
        letters += isLetter(c);
    }
    return letters > 2 ? PlateProblem::TooManyLetters : PlateProblem::UnknownShape;
}

PlateProblem lengthProblem(std::size_t length, std::size_t shortest, std::size_t longest) noexcept
{
    if (length < shortest)
        return PlateProblem::TooShort;
    if (length > longest)
        return PlateProblem::TooLong;
    return PlateProblem::None;
}

// Why a text fits no shape. The family of shapes it belongs to is known by how it starts;
// `chars` holds all of the text when length <= 8, and its start otherwise.
PlateProblem diagnose(std::u16string_view chars, std::size_t length) noexcept
{
    if (chars.empty())
        return PlateProblem::NotAPlate;
    const auto startsWith = [&](std::u16string_view start) { return chars.starts_with(start); };
    if (isProvince(chars[0])) {
        if (length < 7)
            return PlateProblem::TooShort;
        // Eight characters are a new-energy plate's (its energy letter third or last) or an
        // emergency plate's; any other eight are one too many.
        const bool eightFit = length == 8 && (isEnergyLetter(chars[2]) || isEnergyLetter(chars[7]) ||
                                              chars.substr(6) == u"应急");
        if (length > 8 || (length == 8 && !eightFit))
            return PlateProblem::TooLong;
        std::size_t suffix = 0;
        if (chars.ends_with(u"应急"))
            suffix = 2;
        else if (isOneOf(chars.back(), u"学挂警试超港澳领使"))
            suffix = 1;
        if ((chars.back() == u'港' || chars.back() == u'澳') && !startsWith(u"粤Z"))
            return PlateProblem::HkMacauOutsideYueZ;
        return serialProblem(chars.substr(2, chars.size() - 2 - suffix));
    }
    if (startsWith(u"民航")) {
        if (const auto problem = lengthProblem(length, 7, 7); problem != PlateProblem::None)
            return problem;
        return serialProblem(chars.substr(2));
    }
    if (startsWith(u"WJ")) {
        const auto problem = lengthProblem(length, 7, 8);
        return problem != PlateProblem::None ? problem : PlateProblem::UnknownShape;
    }
    // Embassies' plates (使 first, or digits with 使 last), emergency motorcycles' (应急 first)
    // and the army's (two letters, then digits) are seven characters.
    const bool sevenFamily =
        startsWith(u"使") || startsWith(u"应急") ||
        (isDigit(chars[0]) && length <= 8 && chars.back() == u'使') ||
        (chars.size() >= 3 && fits(chars[0], u'm') && isLetter(chars[1]) && isDigit(chars[2]));
    if (sevenFamily) {
        const auto problem = lengthProblem(length, 7, 7);
        return problem != PlateProblem::None ? problem : PlateProblem::UnknownShape;
    }
    return PlateProblem::NotAPlate;
}

} // namespace

void PlateFolder::add(std::u16string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size() && !settled(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        add(c);
    }
}

PlateReading PlateFolder::read() const noexcept
{
    const std::u16string_view chars = folded();
    if (m_count == 7 || m_count == 8) {
        const ShapeGroup &group = kGroups.groups[groupOf(m_count, isProvince(chars[0]))];
        const char16_t last = chars[m_count - 1];
        const ShapeGroup::List &candidates = last < 128 ? group.endingAscii[last] : group.endingOther;
        for (std::size_t k = 1; k <= candidates[0]; ++k) {
            const CompiledShape &shape = kGroups.shapes[candidates[k]];
            if (matches(chars, shape))
                return validReading(chars, shape);
        }
    }
    PlateReading reading;
    reading.problem = diagnose(chars, m_count);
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
