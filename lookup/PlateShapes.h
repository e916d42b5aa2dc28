#pragma once

// The shapes of every kind of whole plate, and the tables made from them, for the lookups'
// own readers: the whole-plate reader (PlateKinds.cpp) and the as-you-type reader
// (PlateTyping.cpp). Not for programs outside lookup/.
#include "PlateKinds.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lookup::shapes {

// A shape, one character a position. Lower-case ASCII letters stand for a class; every other
// character is itself:
//   p  one of the 31 abbreviations        l  a letter A-Z (I and O included)
//   d  a digit                            s  a digit or a letter other than I and O
//   e  a new-energy letter, pure electric (D A B C E)
//   f  a new-energy letter, not pure electric (F G H J K)
//   t  an armed-police plate's last: a digit or X B T S J D H
//   m  a military plate's first: V Z H K E B S L J N G C Q
//   n  an embassy plate's first: 1 2 3
// The s positions of a shape (its serial) hold at most kMostSerialLetters letters together.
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

static_assert([] {
    for (const Shape &shape : kShapes) {
        if (shape.pattern.size() > PlateFolder::kLongestShape)
            return false;
    }
    return true;
}());

inline constexpr int kMostSerialLetters = 2;

inline constexpr bool isDigit(char16_t c) noexcept
{
    return c >= u'0' && c <= u'9';
}

inline constexpr bool isLetter(char16_t c) noexcept
{
    return c >= u'A' && c <= u'Z';
}

inline constexpr bool isOneOf(char16_t c, std::u16string_view set) noexcept
{
    return set.find(c) != set.npos;
}

inline constexpr bool isEnergyLetter(char16_t c) noexcept
{
    return isOneOf(c, u"DABCEFGHJK");
}

// Every position of a shape as a set of bits: the nine classes, and one bit for each literal
// character a shape holds.
inline constexpr std::u16string_view kClassNames = u"pldseftmn";
inline constexpr std::u16string_view kLiterals = u"WJXSZ学挂警试超港澳领使应急民航粤";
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

inline constexpr Classes slotBits(char16_t slot) noexcept
{
    const auto name = kClassNames.find(slot);
    return name == kClassNames.npos ? literalBit(slot) : Classes(1u << name);
}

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
    std::array<Classes, 256> classes{}; // by entry
    // The shapes whose position k admits the entry; at position 7 a seven-character shape
    // admits kEndEntry alone.
    std::array<std::array<ShapeSet, 256>, PlateFolder::kLongestShape> admits{};
    std::array<ShapeSet, PlateFolder::kKept + 2> ofLength{}; // by the folded text's length
    // Where each shape's abbreviation stands; -1: none.
    std::array<int, std::size(kShapes)> provinceAt{};
    // Each shape's reading but for the place.
    std::array<PackedReading, std::size(kShapes)> readings{};
};

// Made when a whole plate is first read, not as every program that links the lookups starts.
const ShapeTables &shapeTables() noexcept;

} // namespace lookup::shapes
