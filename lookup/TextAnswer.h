#pragma once

// The web page's place box, for anything typed or pasted into it: a whole plate, a place, a
// plate typed wrong, or a message with plates inside it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// At most this many plates of a text are shown, each as a block of lines; a line after them
// says how many more there are.
inline constexpr std::size_t kShownPlates = 20;

// The answer, the first of these that applies:
// 1. a whole plate: placeBoxAnswer's (its region lines and its kind line);
// 2. a place with lines in the table: the window's place query (LookupByPlace);
// 3. a text meant as a plate of at most 9 characters once folded (a plate typed wrong, such as
//    京A12345警, not a message): placeBoxAnswer's (不是有效号牌：and what is wrong);
// 4. the plates the finder finds in the text, each a block: the plate as written, its region
//    lines, its kind line; at most kShownPlates blocks, then moreLine(how many more);
// 5. a longer text meant as a plate: placeBoxAnswer's;
// 6. the no-match text.
std::vector<std::u16string> placeOrTextAnswer(std::u16string_view text);

// 另有 N 个号牌未列出
std::u16string moreLine(std::size_t more);

} // namespace lookup
