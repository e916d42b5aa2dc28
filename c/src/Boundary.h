#pragma once

// Where the C++ inside meets the C caller: no exception crosses (each becomes a negative
// result), arguments are checked, and answers go into the caller's room.
#include "Texts.h"
#include "tavelnor.h"

#include <cstddef>
#include <new>
#include <string_view>

namespace capi {

// A NULL pointer where something must be given.
struct BadArgument
{
};

// The caller's text: NULL only with a length of 0.
inline std::string_view callerText(const char *text, std::size_t length)
{
    if (!text && length > 0)
        throw BadArgument();
    return text ? std::string_view(text, length) : std::string_view();
}

// Room the caller gives: NULL only with a size of 0.
template <typename T> void requireRoom(const T *room, std::size_t size)
{
    if (!room && size > 0)
        throw BadArgument();
}

template <typename T> T &required(T *given)
{
    if (!given)
        throw BadArgument();
    return *given;
}

// The answer, or the failure's code.
template <typename Answer> std::ptrdiff_t guarded(Answer &&answer) noexcept
{
    try {
        return answer();
    } catch (const BadArgument &) {
        return TAVELNOR_ERROR_ARGUMENT;
    } catch (const std::bad_alloc &) {
        return TAVELNOR_ERROR_NO_MEMORY;
    } catch (...) {
        return TAVELNOR_ERROR_INTERNAL;
    }
}

// A constant text, or null when it could not be made.
template <typename Answer> const char *guardedText(Answer &&answer) noexcept
{
    try {
        return answer();
    } catch (...) {
        return nullptr;
    }
}

// As snprintf writes: as much of `utf8` as fits before a NUL, cut before a character; the size
// the whole text needs.
inline std::ptrdiff_t textOut(std::string_view utf8, char *buffer, std::size_t size)
{
    requireRoom(buffer, size);
    if (size > 0) {
        std::size_t n = utf8.size() < size ? utf8.size() : size - 1;
        // Back to the start of the character cut through, if any.
        while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
        utf8.copy(buffer, n);
        buffer[n] = '\0';
    }
    return std::ptrdiff_t(utf8.size());
}

// The first `capacity` lines into the caller's array; how many there are.
inline std::ptrdiff_t linesOut(LineSet set, const char **lines, std::size_t capacity)
{
    requireRoom(lines, capacity);
    for (std::size_t i = 0; i < set.count && i < capacity; ++i)
        lines[i] = set.lines[i];
    return std::ptrdiff_t(set.count);
}

} // namespace capi
