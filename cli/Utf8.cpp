#include "Utf8.h"

#include <cstdint>
#include <cstring>

namespace cli {

namespace {

// Each UTF-16 code unit of `bytes` to `emit`; false at the first malformed byte.
template <typename Emit> bool decode(std::string_view bytes, Emit &&emit)
{
    return decodeCodePoints(bytes, [&emit](char32_t c) {
        if (c < 0x10000) {
            emit(char16_t(c));
        } else {
            emit(lookup::highSurrogateOf(c));
            emit(lookup::lowSurrogateOf(c));
        }
    });
}

} // namespace

char16_t *decodeUtf8(std::string_view bytes, char16_t *out) noexcept
{
    return decode(bytes, [&out](char16_t unit) { *out++ = unit; }) ? out : nullptr;
}

bool decodeUtf8(std::string_view bytes, std::u16string &out)
{
    out.resize(bytes.size());
    char16_t *const end = decodeUtf8(bytes, out.data());
    if (!end)
        return false;
    out.resize(std::size_t(end - out.data()));
    return true;
}

bool isUtf8(std::string_view bytes) noexcept
{
    return decode(bytes, [](char16_t) {});
}

std::size_t unfinishedTail(std::string_view bytes) noexcept
{
    // A lead byte among the last three, followed only by continuation bytes, may start a
    // character whose rest is still to come.
    for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - k]);
        if ((b & 0xC0) == 0x80)
            continue;
        if (b >= 0xC0)
            return k;
        break;
    }
    return bytes.ends_with('\r') ? 1 : 0;
}

std::string wellFormedStart(std::string_view bytes, std::size_t limit)
{
    std::string out;
    const auto *const b = reinterpret_cast<const unsigned char *>(bytes.data());
    for (std::size_t i = 0; i < bytes.size() && i < limit;) {
        const lookup::Decoding d = lookup::decodeUtf8Char(b + i, bytes.size() - i);
        if (d.status == lookup::Decoded::Whole) {
            if (i + d.length > limit)
                break;
            out.append(bytes.substr(i, d.length));
        } else {
            // A malformed sequence is replaced as a whole (the "maximal subpart" that browsers
            // and Python replace with one U+FFFD).
            out.append("\xEF\xBF\xBD");
        }
        i += d.length;
    }
    return out;
}

void appendUtf8(std::u16string_view text, std::string &out)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (lookup::isHighSurrogate(c) && i + 1 < text.size() && lookup::isLowSurrogate(text[i + 1])) {
            c = lookup::fromSurrogates(c, text[i + 1]);
            ++i;
        } else if (lookup::isSurrogate(c)) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

} // namespace cli
