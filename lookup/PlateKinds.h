#pragma once

// A whole plate of any kind, read as it is written (粤BD12345, WJ粤1006X, 京·X2345应急,
// 189001使): its kind, whether it is well formed, and the region it carries. The rules and
// their sources are in docs/plates.md.
//
// The text is folded first (foldPlateChar: full-width Latin letters and digits to ASCII, lower
// case to upper, every plate separator dropped), then it must be exactly one of the kinds' shapes.
#include "PlateText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lookup {

enum class PlateKind : std::uint8_t {
    Ordinary,
    NewEnergy,
    Coach,
    Trailer,
    Police,
    Temporary,
    HkMacau,
    Consulate,
    Embassy,
    Emergency,
    ArmedPolice,
    CivilAviation,
    Military, // the last: kPlateKinds counts them
};
inline constexpr std::size_t kPlateKinds = std::size_t(PlateKind::Military) + 1;

// What is wrong with a text that is no plate of a known kind. NotUtf8 is for readers of bytes:
// a UTF-16 text never has it.
enum class PlateProblem : std::uint8_t {
    None,
    NotAPlate,
    TooShort,
    TooLong,
    LetterOOrI,
    TooManyLetters,
    HkMacauOutsideYueZ,
    UnknownShape,
    NotUtf8, // the last: kPlateProblems counts them
};
inline constexpr std::size_t kPlateProblems = std::size_t(PlateProblem::NotUtf8) + 1;

// How much of the place a plate's kind tells: the office (its table lines), the province
// only, or nothing.
enum class PlateRegion : std::uint8_t { Office, Province, None };

struct PlateReading
{
    PlateProblem problem = PlateProblem::NotAPlate;
    PlateKind kind = PlateKind::Ordinary; // only when valid()
    PlateRegion region = PlateRegion::None;
    // The abbreviation's index in PlateTable::provinces() where the plate carries one
    // (-1 where it has none), and the office letter (A-Z) where the region is the office.
    std::int8_t province = -1;
    char16_t office = 0;
    // New-energy plates only.
    bool large = false;
    bool electric = false;

    bool valid() const noexcept { return problem == PlateProblem::None; }
};

// What the reader knows of each UTF-16 code unit, as a number below 256: a folded ASCII
// character is its own code (full-width and lower-case letters and digits fold to it); the rest
// are the entries below, and one for each abbreviation and each other character a shape spells
// out (学, 应, 民 …). One table look-up then folds a character and tells what it can stand for.
inline constexpr std::uint8_t kDroppedEntry = 0x80; // a separator
inline constexpr std::uint8_t kOtherEntry = 0x81;   // any character no plate holds
inline constexpr std::uint8_t kEndEntry = 0x82;     // past the end of the text
extern const std::array<std::uint8_t, 0x10000> kPlateEntryOfUnit;

// Folds a text as it comes, in pieces of any size, and keeps only what a reading needs: the
// first characters after folding and how many there are, so that any text, however long,
// costs the same few bytes.
class PlateFolder
{
public:
    // A piece of UTF-16 text; a surrogate pair counts as one character and a lone surrogate
    // as one too. A pair is never split across pieces by the readers here.
    void add(std::u16string_view text) noexcept;
    // One code point (a lone surrogate as itself).
    void add(char32_t c) noexcept { keep(c > 0xFFFF ? char16_t(0xFFFF) : char16_t(c)); }
    // A whole text in UTF-8, checked on the way: false when it is not well-formed (no overlong
    // forms, no surrogates, nothing above U+10FFFF, no stray or missing continuation bytes).
    bool addUtf8(std::string_view bytes) noexcept;

    // The reading of everything added so far.
    PlateReading read() const noexcept;

    // Whether more text can still change the reading: once the folded text is longer than
    // any plate, the rest only adds to its length.
    bool settled() const noexcept { return m_count > kKept; }

    // The first folded characters (up to kKept), and how many there are in all.
    std::u16string_view folded() const noexcept
    {
        return {m_chars.data(), m_count < kKept ? m_count : kKept};
    }
    std::size_t length() const noexcept { return m_count; }

    // Every shape is 7 or 8 characters long; a diagnosis looks at one more.
    static constexpr std::size_t kLongestShape = 8;
    static constexpr std::size_t kKept = kLongestShape + 1;

private:
    // One character (U+FFFF for one beyond the BMP), unless it is a separator.
    void keep(char16_t unit) noexcept { m_count = keep(unit, m_count); }
    // The same with the count in hand, for a loop that keeps it out of memory (every byte
    // stored here could be it as far as the compiler knows): the count after.
    std::size_t keep(char16_t unit, std::size_t count) noexcept
    {
        const std::uint8_t entry = kPlateEntryOfUnit[unit];
        if (entry == kDroppedEntry)
            return count;
        if (count < kKept) {
            m_chars[count] = entry < 0x80 ? char16_t(entry) : unit;
            m_entries[count] = entry;
            return count + 1;
        }
        // Past kKept the count only says "longer than any plate"; it stops short of overflowing.
        return count == kKept ? count + 1 : count;
    }

    static constexpr std::array<std::uint8_t, kKept> kNoEntries = [] {
        std::array<std::uint8_t, kKept> entries{};
        entries.fill(kEndEntry);
        return entries;
    }();
    std::array<char16_t, kKept> m_chars{};
    std::array<std::uint8_t, kKept> m_entries = kNoEntries;
    std::size_t m_count = 0;
};

PlateReading readPlate(std::u16string_view text) noexcept;

// Whether a plate is answered by its kind line rather than by table lines: a valid plate
// whose kind names no office (WJ粤1006X, 189001使, 京X2345应急). The table's lines for its
// first two characters would be none, or another plate's (粤X is the fire service's letter).
inline bool answeredByKind(const PlateReading &reading) noexcept
{
    return reading.valid() && reading.region != PlateRegion::Office;
}

// Whether a text that opens with an abbreviation and ends with `last` may be such a plate
// (粤12345领, 京X2345应急): only then must a reader that answers the usual plate from its
// first two characters read the whole text.
extern const std::array<bool, 256> kEndsPlateAnsweredByKind; // by entry
inline bool mayEndPlateAnsweredByKind(char16_t last) noexcept
{
    return kEndsPlateAnsweredByKind[kPlateEntryOfUnit[last]];
}

// The stable code of a kind or a problem (new-energy, too-short), ASCII.
std::string_view kindCode(PlateKind kind) noexcept;
std::string_view problemCode(PlateProblem problem) noexcept;
// The short Chinese phrase that tells a person what is wrong (号码位数不足).
std::u16string_view problemPhrase(PlateProblem problem) noexcept;

// The name shown for a valid plate (小型新能源汽车号牌（纯电动）; 武警号牌 广东省 where the
// region is the province only), or 不是有效号牌：and the problem's phrase.
std::u16string kindLine(const PlateReading &reading);

// What a text that is no valid plate starts with: kindLine's text for an invalid reading.
inline constexpr std::u16string_view kNotAPlatePrefix = u"不是有效号牌：";

} // namespace lookup
