#pragma once

// A column of text as another Arrow library hands it over: utf8, large_utf8 or utf8_view
// (Polars hands over views), dictionary-encoded over one of them (a category column), or null
// (a column of nothing but nulls), alone or as the one column of a record batch. Read where it
// lies, with no copy.
#include "ArrowC.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace tavelnor::arrow {

enum class StringType : std::uint8_t { Utf8, LargeUtf8, Utf8View, Null };

struct TextLayout
{
    bool inStruct = false;   // the one child of a struct (a record batch)
    bool dictionary = false; // indices into a dictionary of `strings`
    char index = 0;          // the indices' format character (c, C, s, S, i, I, l, L)
    StringType strings = StringType::Utf8;
};

// The layout of a schema, or nothing with `why` saying what the column is instead.
std::optional<TextLayout> textLayout(const ArrowSchema &schema, std::string &why);

// One chunk of the column (the array a stream hands over, or the one array of an array
// capsule); it must outlive the view.
class TextChunk
{
public:
    // Throws std::runtime_error for an array that does not have the layout's buffers.
    TextChunk(const TextLayout &layout, const ArrowArray &array);

    std::int64_t length() const noexcept { return m_length; }
    bool isNull(std::int64_t row) const noexcept;
    // The value's bytes (which need not be UTF-8); only for a row that is not null.
    std::string_view value(std::int64_t row) const noexcept;

    // f(i, value) for each row i of [from, from + count), the value null for a null row: the
    // layout is settled once for all of them.
    template <typename F> void forEach(std::int64_t from, std::int64_t count, F &&f) const
    {
        const Strings &s = m_strings;
        if (!m_dictionary && !m_parentValidity && s.type == StringType::Utf8View) {
            for (std::int64_t i = from; i < from + count; ++i) {
                const std::int64_t at = s.offset + m_parentOffset + i;
                if (s.validity && !(s.validity[at >> 3] >> (at & 7) & 1)) {
                    f(i, nullptr);
                    continue;
                }
                const std::string_view v = s.at(m_parentOffset + i);
                f(i, &v);
            }
            return;
        }
        if (!m_dictionary && !m_parentValidity && s.type == StringType::Utf8) {
            const auto *o = static_cast<const std::int32_t *>(s.offsets) + s.offset + m_parentOffset;
            for (std::int64_t i = from; i < from + count; ++i) {
                const std::int64_t at = s.offset + m_parentOffset + i;
                const bool null = s.validity && !(s.validity[at >> 3] >> (at & 7) & 1);
                const std::string_view v(s.data ? s.data + o[i] : "", std::size_t(o[i + 1] - o[i]));
                f(i, null ? nullptr : &v);
            }
            return;
        }
        for (std::int64_t i = from; i < from + count; ++i) {
            if (isNull(i)) {
                f(i, nullptr);
            } else {
                const std::string_view v = value(i);
                f(i, &v);
            }
        }
    }

    // Whether the values lie one after another in one buffer (utf8 and large_utf8 but in a
    // dictionary), and where row `row` starts in it (`row` up to length()).
    bool contiguous() const noexcept
    {
        return !m_dictionary &&
               (m_strings.type == StringType::Utf8 || m_strings.type == StringType::LargeUtf8);
    }
    // The most bytes a row's value may have (its bytes, or any for a null row): cheaper than
    // value() where a view's length is all that is read.
    std::size_t sizeAt(std::int64_t row) const noexcept
    {
        if (m_strings.type == StringType::Utf8View) {
            std::int32_t length;
            std::memcpy(&length, rawView(row), 4);
            return std::size_t(length);
        }
        return m_strings.type == StringType::Null ? 0 : value(row).size();
    }
    std::int64_t start(std::int64_t row) const noexcept
    {
        const std::int64_t at = m_strings.offset + m_parentOffset + row;
        return m_strings.type == StringType::Utf8 ? static_cast<const std::int32_t *>(m_strings.offsets)[at]
                                                  : static_cast<const std::int64_t *>(m_strings.offsets)[at];
    }
    const char *data() const noexcept { return m_strings.data ? m_strings.data : ""; }

    // utf8_view (alone or as a dictionary's values): the 16 bytes of a row's view, and the data
    // buffers the views point into, with their sizes.
    bool views() const noexcept { return m_strings.type == StringType::Utf8View; }
    const char *rawView(std::int64_t row) const noexcept;
    const char *const *viewBuffers() const noexcept { return m_strings.dataBuffers; }
    std::int64_t viewBufferCount() const noexcept { return m_strings.bufferCount; }
    const std::int64_t *viewBufferSizes() const noexcept { return m_strings.bufferSizes; }

private:
    struct Strings
    {
        StringType type = StringType::Null;
        const std::uint8_t *validity = nullptr;
        std::int64_t offset = 0;
        const void *offsets = nullptr; // int32 or int64 offsets, or 16-byte views
        const char *data = nullptr;
        const char *const *dataBuffers = nullptr; // views' variadic buffers
        std::int64_t bufferCount = 0;
        const std::int64_t *bufferSizes = nullptr;

        void read(StringType t, const ArrowArray &array);
        bool isNull(std::int64_t i) const noexcept;
        std::string_view at(std::int64_t i) const noexcept;
    };

    // The dictionary index of the column's row i.
    std::int64_t indexAt(std::int64_t i) const noexcept;

    std::int64_t m_length = 0;
    // The record batch's own validity and offset, which apply over the column's.
    const std::uint8_t *m_parentValidity = nullptr;
    std::int64_t m_parentOffset = 0;
    // The dictionary's indices (their array's validity and offset), or the strings themselves.
    bool m_dictionary = false;
    char m_index = 0;
    const void *m_indices = nullptr;
    const std::uint8_t *m_indexValidity = nullptr;
    std::int64_t m_indexOffset = 0;
    Strings m_strings;
};

} // namespace tavelnor::arrow
