#pragma once

// UTF-8 in and out. The lookups work on UTF-16; the command line and its lists are UTF-8.
// Decoding is strict: a text is taken only when it is well-formed UTF-8 (no overlong forms,
// no surrogates encoded as UTF-8, nothing above U+10FFFF, no stray or missing continuation
// bytes), so a malformed line is reported instead of being answered as something else.
#include <string>
#include <string_view>

namespace cli {

// Replaces `out` with the UTF-16 form of `bytes`; false (and `out` unspecified) when `bytes`
// is not well-formed UTF-8.
bool decodeUtf8(std::string_view bytes, std::u16string &out);

// Appends the UTF-8 form of `text`. A lone surrogate becomes U+FFFD; the table holds none.
void appendUtf8(std::u16string_view text, std::string &out);

} // namespace cli
