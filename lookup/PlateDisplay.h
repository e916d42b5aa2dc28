#pragma once

// A whole plate as it is printed on the plate itself, for a program to show it so.
#include <optional>
#include <string>
#include <string_view>

namespace lookup {

// The display form of a text the whole-plate reader calls valid; nothing for any other text.
std::optional<std::u16string> displayForm(std::u16string_view text);

} // namespace lookup
