#pragma once

// A plate as it is being typed: whether the text so far is a whole plate, can still become one,
// or cannot any more (from which character, and why); which characters and which keys of a
// plate keyboard may come next, and which lengths the plate can still reach. Folded as the
// whole-plate reader folds (PlateKinds.h), and decided by the same shapes.
#include "PlateKinds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lookup {

// A set of keys of a plate keyboard, by their index in plateKeys().
class PlateKeySet
{
public:
    static constexpr std::size_t kMostKeys = 128;

    bool has(std::size_t key) const noexcept { return m_bits[key / 64] >> (key % 64) & 1; }
    void add(std::size_t key) noexcept { m_bits[key / 64] |= std::uint64_t(1) << (key % 64); }
    bool empty() const noexcept { return (m_bits[0] | m_bits[1]) == 0; }
    PlateKeySet &operator|=(const PlateKeySet &other) noexcept
    {
        m_bits[0] |= other.m_bits[0];
        m_bits[1] |= other.m_bits[1];
        return *this;
    }

private:
    std::array<std::uint64_t, kMostKeys / 64> m_bits{};
};

enum class TypingState : std::uint8_t {
    Whole,      // a whole plate; it may still grow into another (粤B12345, then 粤B12345D)
    Partial,    // not yet a plate, but it can still become one
    Impossible, // no more characters make it a plate
};

struct Typing
{
    TypingState state = TypingState::Partial;
    // The whole-plate reader's reading of the text: valid exactly when the state is Whole.
    PlateReading reading;
    // The longest start of the text that can still become a plate, folded, separators dropped:
    // the whole text when the state is not Impossible, else everything before `from`.
    std::u16string folded;
    // Impossible only: the first character that no plate can hold there, as the code units
    // [from, to) of the text as given (two for a surrogate pair), and the reader's problem for
    // it (problemPhrase() says it in Chinese).
    std::size_t from = 0;
    std::size_t to = 0;
    PlateProblem problem = PlateProblem::None;
    // Every character that may come next in some shape, folded, in plateCharacters()' order;
    // empty when the state is Impossible.
    std::u16string next;
    // The same as keys of a plate keyboard (plateKeys()): a character that may only come as the
    // first of a pair is the pair's key (WJ, not W, where an armed-police plate opens); after the
    // first of a pair alone, the second's key.
    PlateKeySet keys;
    // The keys the shapes still open hold after their first character, by the shapes alone (the
    // serial's limit of two letters not applied); empty when Impossible. For the empty text:
    // every key that can follow the first of any plate.
    PlateKeySet later;
    // Bit n set: the plate can still be n characters long (7 and 8 today); 0 when Impossible.
    std::uint32_t lengths = 0;
    // Bit n set: the text can still become a plate of PlateKind(n); 0 when Impossible.
    std::uint32_t kinds = 0;
};

Typing typing(std::u16string_view text);

// Every character any shape uses, folded, in one order: the abbreviations in the table's
// order, the letters A-Z, the digits 0-9, then the other characters the shapes spell out
// (学 挂 警 … 应 急 民 航) in the order they first appear in the shapes.
std::u16string_view plateCharacters() noexcept;

// Every key a plate keyboard needs, each once, ordered by its first character in
// plateCharacters()' order (a character before a pair it opens). A key is one character, or two
// that the shapes always spell together where the first stands, and where no class of
// characters takes the first: WJ, 民航 and 应急 (not 粤Z: 粤 is an abbreviation, Z a letter).
// A pair's second has a key of its own, for a text that ends halfway through the pair. At most
// PlateKeySet::kMostKeys.
std::span<const std::u16string_view> plateKeys() noexcept;

} // namespace lookup
