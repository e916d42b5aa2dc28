#pragma once

// Every plate inside a text (a chat message, a report, a log line, what a reader of photos
// saw): one walk over the text, taken in pieces of any size, each plate handed on as soon as
// it is found. Only a few characters are held at any time, however long the text or its lines.
//
// What counts as a plate:
// - a stretch the whole-plate reader (readPlate) calls a valid plate, after the same folding
//   (full-width and lower-case letters and digits), that holds at least one Chinese character
//   (so the army's plates and WJ plates without a province, which look like any code, are not
//   taken);
// - with at most one separator of those that may stand inside a plate in running text
//   (kPlateSeparators: not a tab), only right after the abbreviation or right after a letter
//   that follows the abbreviation (粤B·12345, 粤 B12345, 京·X2345应急);
// - the character after it is no Latin letter or digit (ASCII or full-width), nor is the one
//   before it when the plate itself starts with one (the embassies' 189001使, WJ粤1006X).
// The walk takes the leftmost start at which a plate ends so, the longest plate there, and
// goes on after it: plates never overlap.
#include "PlateKinds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lookup {

// Where a found plate stands: from its first character to just after its last, counted from
// the start of everything given to the finder.
struct TextSpan
{
    std::uint64_t units = 0;  // UTF-16 code units
    std::uint64_t bytes = 0;  // bytes of the UTF-8 form
    std::uint64_t points = 0; // characters (code points; a bad byte sequence or a lone surrogate is one)
};

struct FoundPlate
{
    std::u16string written; // as it stands in the text, separator included
    std::u16string folded;  // folded, without the separator (粤B12345)
    TextSpan start;
    TextSpan end;
    PlateReading reading; // always valid
};

class PlateFinder
{
public:
    using Sink = std::function<void(const FoundPlate &)>;
    explicit PlateFinder(Sink sink);

    // A piece of UTF-16 text. A surrogate pair split between two pieces is still one
    // character; a lone surrogate is a character that is no part of any plate (in the UTF-8
    // count it takes the three bytes of U+FFFD).
    void addUtf16(std::u16string_view text);
    // A piece of UTF-8 text. A character split between pieces is still one character; each
    // ill-formed sequence (its maximal part, as U+FFFD replaces it) is one character that is
    // no part of any plate.
    void addUtf8(std::string_view bytes);
    // The text has ended: what is held is decided and handed on. The finder can then start on
    // a new text, counted from 0 again.
    void finish();

    // Everything given so far, up to the last whole character.
    TextSpan position() const noexcept { return m_next; }
    // How many ill-formed UTF-8 sequences have been met so far.
    std::uint64_t badSequences() const noexcept { return m_bad; }

    // One character, its sizes in UTF-16 units and UTF-8 bytes.
    void add(char32_t c, std::uint8_t units, std::uint8_t bytes);

private:
    struct Cell
    {
        char32_t c;          // as written
        char16_t folded;     // foldPlateChar's answer within the BMP; 0 for none
        std::uint8_t traits; // what the character can be in a plate (kWord, kStart ... bits)
        TextSpan at;
    };
    // Longest stretch a plate takes (its longest shape and one separator), and the one after it.
    static constexpr std::size_t kLongest = PlateFolder::kLongestShape + 1;
    static constexpr std::size_t kHeld = kLongest + 1;

    // Settles every start that can be settled now (all of them when the text has ended).
    void decide(bool ending);
    // Whether a plate starts at the first held character; if so it is handed on and
    // m_foundLength says how many characters it took.
    bool tryFirst(bool ending);
    void addBad(std::uint8_t bytes);

    Sink m_sink;
    const std::uint8_t *m_traits;      // by code unit, for the characters of the BMP
    std::array<Cell, kHeld> m_cells{}; // the undecided stretch, m_cells[0] its first character
    std::size_t m_count = 0;
    bool m_beforeIsWord = false; // the character before m_cells[0] is a Latin letter or digit
    TextSpan m_next;
    std::uint64_t m_bad = 0;
    // An unfinished UTF-8 sequence at the end of the last piece.
    std::array<unsigned char, 4> m_carry{};
    std::size_t m_carried = 0;
    char16_t m_high = 0; // a high surrogate ending the last UTF-16 piece
    FoundPlate m_found;  // reused: its strings keep their room
    std::size_t m_foundLength = 0;
};

} // namespace lookup
