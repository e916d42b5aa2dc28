#include "PlateTyping.h"

#include "PlateShapes.h"
#include "Utf8Char.h"

#include <array>

namespace lookup {

using namespace shapes;

static_assert(kPlateKinds <= 32, "Typing::kinds has a bit for each kind");

namespace {

constexpr std::size_t kLongest = PlateFolder::kLongestShape;

// Every shape at once.
constexpr ShapeSet kAllShapes = ShapeSet((std::uint64_t(1) << std::size(kShapes)) - 1);

bool isAsciiLetter(std::uint8_t entry) noexcept
{
    return entry >= 'A' && entry <= 'Z';
}

// The shapes that can still hold a text whose first `count` characters are those given, with
// one more character (`entry`) at position `count`; `letters` has bit k for a letter at k.
ShapeSet admitting(ShapeSet alive, std::size_t count, std::uint8_t entry, unsigned letters) noexcept
{
    if (count >= kLongest)
        return 0;
    letters |= unsigned(isAsciiLetter(entry)) << count;
    return alive & shapeTables().admits[count][entry] & ~kTooManyLetters[letters];
}

// Why a character the shapes refuse at `count` cannot come. From seven characters on, the
// whole-plate reader's own diagnosis of the text up to it; before that, the rule that refused it.
PlateProblem refusal(const std::array<char16_t, kLongest + 1> &chars, std::size_t count, ShapeSet alive,
                     unsigned letters) noexcept
{
    if (count + 1 >= 7) {
        PlateFolder folder;
        folder.add(std::u16string_view(chars.data(), count + 1));
        return folder.read().problem;
    }
    if (count == 0)
        return PlateProblem::NotAPlate;
    const std::uint8_t entry = kPlateEntryOfUnit[chars[count]];
    if (entry == 'I' || entry == 'O') {
        for (std::size_t s = 0; s < std::size(kShapes); ++s) {
            if ((alive >> s & 1) && kShapes[s].pattern[count] == u's')
                return PlateProblem::LetterOOrI;
        }
    }
    // Admitted but for the letters already in the serial.
    if (alive & shapeTables().admits[count][entry] & kTooManyLetters[letters | 1u << count])
        return PlateProblem::TooManyLetters;
    return PlateProblem::UnknownShape;
}

// The characters the shapes use, in one order: see plateCharacters().
std::u16string makeCharacters()
{
    std::u16string all;
    for (const std::u16string_view province : PlateTable::provinces())
        all += province;
    const ShapeTables &tables = shapeTables();
    const auto used = [&tables](std::uint8_t entry) {
        for (std::size_t k = 0; k < kLongest; ++k) {
            if (tables.admits[k][entry])
                return true;
        }
        return false;
    };
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        if (used(std::uint8_t(c)))
            all += c;
    }
    for (char16_t c = u'0'; c <= u'9'; ++c) {
        if (used(std::uint8_t(c)))
            all += c;
    }
    for (const Shape &shape : kShapes) {
        for (const char16_t c : shape.pattern) {
            if (c >= 0x80 && !kProvinceOfUnit[c] && all.find(c) == all.npos)
                all += c;
        }
    }
    return all;
}

// The keys of a plate keyboard (plateKeys()), and which key each character is typed with at
// each position.
struct KeyTables
{
    std::array<char16_t, 2 * PlateKeySet::kMostKeys> texts{}; // key i at 2i, one or two characters
    std::array<std::u16string_view, PlateKeySet::kMostKeys> keys{};
    std::size_t count = 0;
    // By position and entry: the key a character admitted there is typed with.
    std::array<std::array<std::uint8_t, 256>, kLongest> keyAt{};
    // By shape: the keys it holds after its first character.
    std::array<PlateKeySet, std::size(kShapes)> later{};

    std::uint8_t add(char16_t first, char16_t second) noexcept
    {
        if (count == PlateKeySet::kMostKeys)
            __builtin_trap(); // more keys than a set holds: a fault of this file
        texts[2 * count] = first;
        texts[2 * count + 1] = second;
        keys[count] = std::u16string_view(&texts[2 * count], second ? 2 : 1);
        return std::uint8_t(count++);
    }
};

// The second of the pair that `c` opens at `position`, or 0 where it is a key alone: every shape
// that takes it there spells it out, followed by the same character spelled out.
char16_t pairedWith(std::size_t position, char16_t c) noexcept
{
    const ShapeSet shapes = shapeTables().admits[position][kPlateEntryOfUnit[c]];
    char16_t second = 0;
    for (std::size_t s = 0; s < std::size(kShapes); ++s) {
        if (!(shapes >> s & 1))
            continue;
        const std::u16string_view pattern = kShapes[s].pattern;
        if (isClassName(pattern[position]) || position + 1 >= pattern.size() ||
            isClassName(pattern[position + 1]) || (second != 0 && second != pattern[position + 1]))
            return 0;
        second = pattern[position + 1];
    }
    return second;
}

// Made once, in plateCharacters()' order: each character alone where some position takes it
// alone, then the pair it opens where one takes it so.
const KeyTables &keyTables()
{
    static const KeyTables tables = [] {
        KeyTables made;
        const ShapeTables &shapes = shapeTables();
        for (const char16_t c : plateCharacters()) {
            const std::uint8_t entry = kPlateEntryOfUnit[c];
            // The key, made where a position first takes the character so, at each such position.
            for (const bool pair : {false, true}) {
                int key = -1;
                for (std::size_t k = 0; k < kLongest; ++k) {
                    const char16_t second = shapes.admits[k][entry] ? pairedWith(k, c) : 0;
                    if (!shapes.admits[k][entry] || (second != 0) != pair)
                        continue;
                    if (key < 0)
                        key = made.add(c, second);
                    made.keyAt[k][entry] = std::uint8_t(key);
                    for (std::size_t s = 0; s < std::size(kShapes) && k > 0; ++s) {
                        if (shapes.admits[k][entry] >> s & 1)
                            made.later[s].add(std::size_t(key));
                    }
                }
            }
        }
        return made;
    }();
    return tables;
}

} // namespace

std::u16string_view plateCharacters() noexcept
{
    static const std::u16string characters = makeCharacters();
    return characters;
}

std::span<const std::u16string_view> plateKeys() noexcept
{
    const KeyTables &tables = keyTables();
    return {tables.keys.data(), tables.count};
}

Typing typing(std::u16string_view text)
{
    Typing t;
    const ShapeTables &tables = shapeTables();
    std::array<char16_t, kLongest + 1> chars{}; // folded; one more than any plate holds
    std::size_t count = 0;
    unsigned letters = 0;
    ShapeSet alive = kAllShapes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t at = i;
        char16_t unit = text[i];
        // A pair is one character beyond the Basic Multilingual Plane, which no plate holds.
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            unit = u'\uFFFF';
            ++i;
        }
        const std::uint8_t entry = kPlateEntryOfUnit[unit];
        if (entry == kDroppedEntry)
            continue;
        const ShapeSet next = admitting(alive, count, entry, letters);
        chars[count] = entry < 0x80 ? char16_t(entry) : unit;
        if (next == 0) {
            t.state = TypingState::Impossible;
            t.folded.assign(chars.data(), count);
            t.from = at;
            t.to = i + 1;
            t.problem = refusal(chars, count, alive, letters);
            return t;
        }
        letters |= unsigned(isAsciiLetter(entry)) << count;
        alive = next;
        ++count;
    }
    if (alive & tables.ofLength[count]) {
        t.state = TypingState::Whole;
        PlateFolder folder;
        folder.add(std::u16string_view(chars.data(), count));
        t.reading = folder.read();
    }
    t.folded.assign(chars.data(), count);
    const KeyTables &keys = keyTables();
    for (std::size_t s = 0; s < std::size(kShapes); ++s) {
        if (alive >> s & 1) {
            t.lengths |= std::uint32_t(1) << kShapes[s].pattern.size();
            t.kinds |= std::uint32_t(1) << unsigned(kShapes[s].kind);
            t.later |= keys.later[s];
        }
    }
    for (const char16_t c : plateCharacters()) {
        if (admitting(alive, count, kPlateEntryOfUnit[c], letters)) {
            t.next += c;
            t.keys.add(keys.keyAt[count][kPlateEntryOfUnit[c]]);
        }
    }
    return t;
}

} // namespace lookup
