#pragma once

// A plate as it is being typed: whether the text so far is a whole plate, can still become one,
// or cannot any more (from which character, and why); which characters may come next, and
// which lengths the plate can still reach. Folded as the whole-plate reader folds
// (PlateKinds.h), and decided by the same shapes.
#include "PlateKinds.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lookup {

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
    // Impossible only: the index (UTF-16 code units, into the text as given) of the first
    // character that no plate can hold there, and the reader's problem for it.
    std::size_t from = 0;
    PlateProblem problem = PlateProblem::None;
    // Every character that may come next in some shape, folded, in plateCharacters()' order;
    // empty when the state is Impossible.
    std::u16string next;
    // Bit n set: the plate can still be n characters long (7 and 8 today); 0 when Impossible.
    std::uint32_t lengths = 0;
};

Typing typing(std::u16string_view text);

// Every character any shape uses, folded, in one order: the abbreviations in the table's
// order, the letters A-Z, the digits 0-9, then the other characters the shapes spell out
// (学 挂 警 … 应 急 民 航) in the order they first appear in the shapes.
std::u16string_view plateCharacters() noexcept;

} // namespace lookup
