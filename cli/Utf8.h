#pragma once

// UTF-8 in and out. The lookups work on UTF-16; the command line and its lists are UTF-8.
// Decoding is strict: a text is taken only when it is well-formed UTF-8 (no overlong forms,
// no surrogates encoded as UTF-8, nothing above U+10FFFF, no stray or missing continuation
// bytes), so a malformed line is reported instead of being answered as something else.
#include "Utf8Char.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace cli {

// Each code point to `emit`; false at the first malformed byte (what came
// before it has been emitted).
template <typename Emit> bool decodeCodePoints(std::string_view bytes, Emit &&emit)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    while (p != end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if ((word & 0x8080808080808080u) == 0) {
                for (int i = 0; i < 8; ++i)
                    emit(char32_t(p[i]));
                p += 8;
                continue;
            }
        }
        const unsigned b0 = *p;
        if (b0 < 0x80) {
            emit(char32_t(b0));
            ++p;
            continue;
        }
        const lookup::Decoding d = lookup::decodeUtf8Char(p, std::size_t(end - p));
        if (d.status != lookup::Decoded::Whole)
            return false;
        p += d.length;
        emit(d.c);
    }
    return true;
}

// Writes the UTF-16 form of `bytes` from `out` on, which must have room for bytes.size()
// code units (never more are needed); returns the end of what was written, or null when
// `bytes` is not well-formed UTF-8.
char16_t *decodeUtf8(std::string_view bytes, char16_t *out) noexcept;

// Replaces `out` with the UTF-16 form of `bytes`; false (and `out` unspecified) when `bytes`
// is not well-formed UTF-8.
bool decodeUtf8(std::string_view bytes, std::u16string &out);

// Whether `bytes` is well-formed UTF-8, without decoding it anywhere.
bool isUtf8(std::string_view bytes) noexcept;

// Whether `bytes` is all ASCII: a word at a time, and a few bytes (a plate's number) in two
// overlapping reads, without a loop.
inline bool isAscii(std::string_view bytes) noexcept
{
    const char *p = bytes.data();
    std::size_t n = bytes.size();
    std::uint64_t any = 0;
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        any |= first | last;
    } else {
        for (; n > 0; --n, ++p)
            any |= static_cast<unsigned char>(*p);
    }
    return (any & 0x8080808080808080u) == 0;
}

// How many bytes at the end of `bytes` may belong to what follows when a long text is read
// in pieces: the start of a character cut short, or a CR that may turn out to end the line.
// Cutting before them keeps every well-formed character whole, so the pieces are well-formed
// exactly when the whole is.
std::size_t unfinishedTail(std::string_view bytes) noexcept;

// At most about `limit` bytes from the start of `bytes` as well-formed UTF-8, to show a query
// that is too long or malformed: cut before a character, each byte that starts no well-formed
// character replaced by U+FFFD.
std::string wellFormedStart(std::string_view bytes, std::size_t limit);

// Appends the UTF-8 form of `text`. A lone surrogate becomes U+FFFD; the table holds none.
void appendUtf8(std::u16string_view text, std::string &out);

} // namespace cli
