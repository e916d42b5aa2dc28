#pragma once

// The shapes of every kind of whole plate, and the tables made from them, for the lookups'
// own readers: the whole-plate reader (PlateKinds.cpp) and the as-you-type reader
// (PlateTyping.cpp). Not for programs outside lookup/.
#include "PlateKinds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lookup::shapes {

// A shape, one character a position. The letters of kClassNames stand for a class of
// characters (kShapeClasses); every other character is itself, a literal. The s positions of a
// shape (its serial) hold at most kMostSerialLetters letters together.
struct Shape
{
    std::u16string_view pattern;
    PlateKind kind;
    PlateRegion region;
    bool large = false;
    bool electric = false;
};

inline constexpr Shape kShapes[] = {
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

static_assert(
    [] {
        std::size_t longest = 0;
        for (const Shape &shape : kShapes)
            longest = std::max(longest, shape.pattern.size());
        return longest;
    }() == PlateFolder::kLongestShape,
    "PlateFolder keeps as many characters as the longest shape has");

inline constexpr int kMostSerialLetters = 2;

// Each class a shape's position can name, with every character it admits.
struct ShapeClass
{
    char16_t name;
    std::u16string_view members;
};

inline constexpr ShapeClass kShapeClasses[] = {
    {u'p', u""},                                   // an abbreviation: PlateTable::provinces()
    {u'l', u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},         // a letter, I and O included (an office)
    {u'd', u"0123456789"},                         // a digit
    {u's', u"0123456789ABCDEFGHJKLMNPQRSTUVWXYZ"}, // a serial's: no I or O, read as 1 and 0
    {u'e', u"DABCE"},                              // a new-energy letter, pure electric
    {u'f', u"FGHJK"},                              // a new-energy letter, not pure electric
    {u't', u"0123456789XBTSJDH"},                  // an armed-police plate's last
    {u'm', u"VZHKEBSLJNGCQ"},                      // a military plate's first
    {u'n', u"123"},                                // an embassy plate's first
};

// A few characters or strings gathered as the program is compiled, each once, in the order met.
template <typename T, std::size_t N> struct Gathered
{
    std::array<T, N> items{};
    std::size_t size = 0;

    constexpr bool has(const T &item) const noexcept
    {
        for (std::size_t i = 0; i < size; ++i) {
            if (items[i] == item)
                return true;
        }
        return false;
    }
    constexpr void add(const T &item)
    {
        if (!has(item))
            items.at(size++) = item; // at(): too many stops the build
    }
    constexpr const T *begin() const noexcept { return items.data(); }
    constexpr const T *end() const noexcept { return items.data() + size; }
};

inline constexpr auto kClassNameList = [] {
    Gathered<char16_t, std::size(kShapeClasses)> names;
    for (const ShapeClass &c : kShapeClasses)
        names.add(c.name);
    return names;
}();
inline constexpr std::u16string_view kClassNames{kClassNameList.items.data(), kClassNameList.size};
static_assert(kClassNames.size() == std::size(kShapeClasses), "a class named twice");

inline constexpr bool isClassName(char16_t slot) noexcept
{
    return kClassNames.find(slot) != kClassNames.npos;
}

inline constexpr std::u16string_view classMembers(char16_t name) noexcept
{
    for (const ShapeClass &c : kShapeClasses) {
        if (c.name == name)
            return c.members;
    }
    return {};
}

// Every literal of the shapes, in the order the shapes first spell each out.
inline constexpr auto kLiteralList = [] {
    Gathered<char16_t, 64> literals;
    for (const Shape &shape : kShapes) {
        for (const char16_t c : shape.pattern) {
            if (!isClassName(c))
                literals.add(c);
        }
    }
    return literals;
}();
inline constexpr std::u16string_view kLiterals{kLiteralList.items.data(), kLiteralList.size};

// Every position of a shape as a set of bits: the classes, and one bit for each literal.
using Classes = std::uint32_t;
static_assert(kClassNames.size() + kLiterals.size() <= 32);

inline constexpr Classes literalBit(char16_t c) noexcept
{
    const auto at = kLiterals.find(c);
    return at == kLiterals.npos ? 0 : Classes(1u << (kClassNames.size() + at));
}

// An ASCII character's bits; no abbreviation is ASCII.
inline constexpr Classes asciiClasses(char16_t a) noexcept
{
    Classes classes = literalBit(a);
    for (std::size_t k = 0; k < kClassNames.size(); ++k)
        classes |= kShapeClasses[k].members.find(a) != std::u16string_view::npos ? Classes(1u << k) : 0;
    return classes;
}

// The same for every ASCII character, made as the program is compiled.
inline constexpr auto kAsciiClasses = [] {
    std::array<Classes, 0x80> classes{};
    for (char16_t a = 0; a < 0x80; ++a)
        classes[a] = asciiClasses(a);
    return classes;
}();

inline constexpr Classes slotBits(char16_t slot) noexcept
{
    const auto name = kClassNames.find(slot);
    return name == kClassNames.npos ? literalBit(slot) : Classes(1u << name);
}

// What tells the shapes apart where a text fits none of them, for the diagnosis: how shapes
// open and end, made from the shapes as the program is compiled.

// The literals a shape opens with (民航, WJ, 粤Z); empty where it opens with a class.
inline constexpr std::u16string_view startOf(std::u16string_view pattern) noexcept
{
    std::size_t k = 0;
    while (k < pattern.size() && !isClassName(pattern[k]))
        ++k;
    return pattern.substr(0, k);
}

// Whether a literal is one that no class admits (学, not X): a character no serial can hold.
inline constexpr bool isOwnLiteral(char16_t slot) noexcept
{
    if (isClassName(slot))
        return false;
    for (const ShapeClass &c : kShapeClasses) {
        if (c.members.find(slot) != std::u16string_view::npos)
            return false;
    }
    return true;
}

// The literals a shape ends with that no class admits (学, 应急, not 应急…X's X): its suffix;
// empty where it has none.
inline constexpr std::u16string_view suffixOf(std::u16string_view pattern) noexcept
{
    std::size_t k = pattern.size();
    while (k > 0 && isOwnLiteral(pattern[k - 1]))
        --k;
    return pattern.substr(k);
}

// Where a shape's serial starts (its first s); npos where it has none.
inline constexpr std::size_t serialFrom(std::u16string_view pattern) noexcept
{
    return pattern.find(u's');
}

// Every suffix, in the order the shapes first carry it.
inline constexpr auto kSuffixes = [] {
    Gathered<std::u16string_view, std::size(kShapes)> suffixes;
    for (const Shape &shape : kShapes) {
        if (!suffixOf(shape.pattern).empty())
            suffixes.add(suffixOf(shape.pattern));
    }
    return suffixes;
}();

// A suffix that only shapes opening with literals carry (港 and 澳, only after 粤Z), with one
// such opening.
struct BoundSuffix
{
    std::u16string_view suffix;
    std::u16string_view start;
    friend constexpr bool operator==(const BoundSuffix &, const BoundSuffix &) = default;
};

inline constexpr auto kBoundSuffixes = [] {
    Gathered<BoundSuffix, std::size(kShapes)> bound;
    for (const std::u16string_view suffix : kSuffixes) {
        bool onlyAfterLiterals = true;
        for (const Shape &shape : kShapes)
            onlyAfterLiterals =
                onlyAfterLiterals && (suffixOf(shape.pattern) != suffix || !startOf(shape.pattern).empty());
        for (const Shape &shape : kShapes) {
            if (onlyAfterLiterals && suffixOf(shape.pattern) == suffix)
                bound.add({suffix, startOf(shape.pattern)});
        }
    }
    return bound;
}();

// The shapes that open with the same literals, as one family: the lengths they take (bit n: n
// characters) and where the earliest of their serials starts (npos: none has one).
struct LiteralFamily
{
    std::u16string_view start;
    std::uint32_t lengths = 0;
    std::size_t serialFrom = std::u16string_view::npos;
    friend constexpr bool operator==(const LiteralFamily &, const LiteralFamily &) = default;
};

inline constexpr auto kLiteralFamilies = [] {
    Gathered<LiteralFamily, std::size(kShapes)> families;
    for (const Shape &opener : kShapes) {
        const std::u16string_view start = startOf(opener.pattern);
        if (start.empty())
            continue;
        LiteralFamily family{start};
        for (const Shape &shape : kShapes) {
            if (startOf(shape.pattern) != start)
                continue;
            family.lengths |= std::uint32_t(1u << shape.pattern.size());
            family.serialFrom = std::min(family.serialFrom, serialFrom(shape.pattern));
        }
        families.add(family);
    }
    return families;
}();

// A shape that opens with a class other than an abbreviation (189001使, VA12345). One with a
// suffix is known by it, after a first character of the same sort as the shape's first (a
// digit: 489001使 is an embassy plate gone wrong); one without, by its opening up to its first
// digit (VA1): letters alone could be any word.
struct ClassOpening
{
    std::size_t shape;
    std::u16string_view suffix;
    char16_t firstSort; // the class, l or d, that holds every character of the shape's first
    std::size_t opening;
};

inline constexpr bool holdsAll(char16_t wide, char16_t narrow) noexcept
{
    for (const char16_t c : classMembers(narrow)) {
        if (classMembers(wide).find(c) == std::u16string_view::npos)
            return false;
    }
    return true;
}

inline constexpr auto kClassOpenings = [] {
    Gathered<ClassOpening, std::size(kShapes)> openings;
    for (std::size_t s = 0; s < std::size(kShapes); ++s) {
        const std::u16string_view pattern = kShapes[s].pattern;
        if (!startOf(pattern).empty() || pattern.front() == u'p')
            continue;
        ClassOpening opening{s, suffixOf(pattern), 0, 0};
        if (!opening.suffix.empty()) {
            opening.firstSort = holdsAll(u'd', pattern.front())   ? u'd'
                                : holdsAll(u'l', pattern.front()) ? u'l'
                                                                  : 0;
            if (opening.firstSort == 0)
                throw "a shape's first class is neither digits nor letters";
        } else {
            opening.opening = pattern.find(u'd') + 1;
            if (opening.opening == 0)
                throw "a shape with neither a suffix nor a digit";
        }
        openings.items.at(openings.size++) = opening;
    }
    return openings;
}();

// The entries after kEndEntry: the abbreviations in table order, then the other characters
// beyond ASCII that shapes spell out.
inline constexpr std::uint8_t kFirstProvinceEntry = kEndEntry + 1;
inline constexpr std::size_t kEntries = kFirstProvinceEntry + PlateTable::kProvinceCount + kLiterals.size();
static_assert(kEntries <= 256);

// A reading as one word, with no place in it; read() puts the place in as numbers. Set field by
// field, the compiler writes the reading out in bytes and reads it back as a word, which
// stalls. (The builtin: the web build's library has no std::bit_cast.)
class PackedReading
{
public:
    PackedReading() = default;
    explicit PackedReading(PlateReading reading) noexcept
    {
        reading.province = 0;
        reading.office = 0;
        m_bits = __builtin_bit_cast(std::uint64_t, reading);
    }

    // The reading with the abbreviation's index (-1: none) and the office letter (0: none).
    PlateReading withPlace(int province, char16_t office) const noexcept
    {
        return __builtin_bit_cast(PlateReading, m_bits |
                                                    std::uint64_t(std::uint8_t(province)) << kProvinceShift |
                                                    std::uint64_t(office) << kOfficeShift);
    }

private:
    // The province's byte and the office's two bytes, where a little-endian word holds them.
    static_assert(sizeof(PlateReading) == sizeof(std::uint64_t) &&
                  std::endian::native == std::endian::little);
    static_assert(sizeof(PlateReading::province) == 1 && sizeof(PlateReading::office) == 2);
    static constexpr int kProvinceShift = 8 * offsetof(PlateReading, province);
    static constexpr int kOfficeShift = 8 * offsetof(PlateReading, office);

    std::uint64_t m_bits = 0;
};

// What an entry can stand for: its classes and literal bits.
Classes entryClasses(std::size_t entry) noexcept;

// A set of shapes, one bit for each of kShapes.
using ShapeSet = std::uint32_t;
static_assert(std::size(kShapes) <= 32);

// Where a shape's serial stands: bit k for an s at position k.
inline constexpr std::uint8_t serialPositions(std::u16string_view pattern) noexcept
{
    std::uint8_t positions = 0;
    for (std::size_t k = 0; k < pattern.size(); ++k)
        positions |= pattern[k] == u's' ? std::uint8_t(1u << k) : 0;
    return positions;
}

// The shapes a text cannot be for the letters in its serial, by where the text holds letters
// (bit k: a letter at position k). Made as the program is compiled, so that read() takes one
// look-up and no branch for the rule.
inline constexpr auto kTooManyLetters = [] {
    std::array<ShapeSet, 1u << PlateFolder::kLongestShape> refused{};
    for (std::size_t s = 0; s < std::size(kShapes); ++s) {
        const std::uint8_t serial = serialPositions(kShapes[s].pattern);
        for (std::size_t letters = 0; letters < refused.size(); ++letters) {
            if (std::popcount(std::uint8_t(letters & serial)) > kMostSerialLetters)
                refused[letters] |= ShapeSet(1u << s);
        }
    }
    return refused;
}();

// The shapes' positions as tables over the entries, so that a text of up to eight characters
// is matched against every shape at once: eight look-ups and eight ANDs, with no branch that
// depends on the text.
struct ShapeTables
{
    std::array<Classes, 256> classes{};     // by entry
    std::array<std::uint8_t, 256> letter{}; // by entry: 1 for a letter (class l), for the serial's rule
    // The shapes whose position k admits the entry; at position 7 a seven-character shape
    // admits kEndEntry alone.
    std::array<std::array<ShapeSet, 256>, PlateFolder::kLongestShape> admits{};
    std::array<ShapeSet, PlateFolder::kKept + 2> ofLength{}; // by the folded text's length
    // Where each shape's abbreviation stands; -1: none.
    std::array<int, std::size(kShapes)> provinceAt{};
    // Each shape's reading but for the place.
    std::array<PackedReading, std::size(kShapes)> readings{};
    // By the entry a text opens with, for the diagnosis: the lengths of the shapes that can open
    // with it (bit n: n characters), and where the earliest of their serials starts (0xFF: none
    // has one).
    std::array<std::uint32_t, 256> openingLengths{};
    std::array<std::uint8_t, 256> openingSerialFrom{};
};

// Made when a whole plate is first read, not as every program that links the lookups starts.
const ShapeTables &shapeTables() noexcept;

} // namespace lookup::shapes
