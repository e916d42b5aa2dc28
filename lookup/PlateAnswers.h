#pragma once

// Answers that show a whole plate's kind under its region lines, as the web page gives them
// for its place box and its address.
#include "PlateKinds.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// The region lines of a valid reading whose region is an office: the window's plate query for
// its abbreviation and office letter, without the no-result line. None for other readings.
std::vector<std::u16string_view> regionLines(const PlateReading &reading);

// Whether a text that fits no shape is still plainly meant as a plate, so that a person is
// told what is wrong with it rather than shown a place search: seven or more characters once
// folded, an abbreviation first and a letter A-Z second.
bool meantAsPlate(const PlateFolder &folded) noexcept;

// The place box: a valid plate's region lines and its kind line; for a text meant as a plate,
// the lines of its abbreviation and letter and 不是有效号牌：with the phrase; for any other
// text, the window's place query (LookupByPlace).
std::vector<std::u16string> placeBoxAnswer(std::u16string_view text);

// A written plate in the address: the command line's answer (LookupByPlateText), except that
// a valid plate answers with its region lines and kind line, and a text meant as a plate gets
// the kind line after that answer. Nothing when the text is none of these.
std::optional<std::vector<std::u16string>> plateTextAnswer(std::u16string_view text);

} // namespace lookup
