#include "ArrowText.h"

#include <cstring>
#include <stdexcept>

namespace tavelnor::arrow {

namespace {

std::optional<StringType> stringType(std::string_view format)
{
    if (format == "u")
        return StringType::Utf8;
    if (format == "U")
        return StringType::LargeUtf8;
    if (format == "vu")
        return StringType::Utf8View;
    if (format == "n")
        return StringType::Null;
    return std::nullopt;
}

bool isIndexFormat(std::string_view format)
{
    return format.size() == 1 && std::string_view("cCsSiIlL").find(format[0]) != std::string_view::npos;
}

bool bit(const std::uint8_t *bits, std::int64_t i) noexcept
{
    return bits[i >> 3] >> (i & 7) & 1;
}

} // namespace

std::optional<TextLayout> textLayout(const ArrowSchema &schema, std::string &why)
{
    TextLayout layout;
    const ArrowSchema *column = &schema;
    if (std::string_view(schema.format) == "+s") {
        if (schema.n_children != 1) {
            why = "a table of " + std::to_string(schema.n_children) + " columns, not one";
            return std::nullopt;
        }
        layout.inStruct = true;
        column = schema.children[0];
    }
    const std::string_view format = column->format;
    if (column->dictionary) {
        const auto values = stringType(column->dictionary->format);
        if (isIndexFormat(format) && values && *values != StringType::Null) {
            layout.dictionary = true;
            layout.index = format[0];
            layout.strings = *values;
            return layout;
        }
        why = std::string("a dictionary of Arrow type '") + column->dictionary->format + "'";
        return std::nullopt;
    }
    if (const auto type = stringType(format)) {
        layout.strings = *type;
        return layout;
    }
    why = "Arrow type '" + std::string(format) + "'";
    return std::nullopt;
}

void TextChunk::Strings::read(StringType t, const ArrowArray &array)
{
    type = t;
    offset = array.offset;
    if (t == StringType::Null)
        return;
    // Validity, offsets and data; for views: validity, views, the data buffers, their sizes.
    if (array.n_buffers < 3 || !array.buffers)
        throw std::runtime_error("a string array without its buffers");
    validity = array.null_count == 0 ? nullptr : static_cast<const std::uint8_t *>(array.buffers[0]);
    offsets = array.buffers[1];
    if (t == StringType::Utf8View) {
        bufferCount = array.n_buffers - 3;
        dataBuffers = reinterpret_cast<const char *const *>(array.buffers + 2);
        bufferSizes = static_cast<const std::int64_t *>(array.buffers[array.n_buffers - 1]);
    } else {
        data = static_cast<const char *>(array.buffers[2]);
    }
    if (array.length > 0 && !offsets)
        throw std::runtime_error("a string array without its offsets");
}

bool TextChunk::Strings::isNull(std::int64_t i) const noexcept
{
    return type == StringType::Null || (validity && !bit(validity, offset + i));
}

std::string_view TextChunk::Strings::at(std::int64_t i) const noexcept
{
    const std::int64_t row = offset + i;
    switch (type) {
    case StringType::Utf8: {
        const auto *o = static_cast<const std::int32_t *>(offsets);
        return {data ? data + o[row] : "", std::size_t(o[row + 1] - o[row])};
    }
    case StringType::LargeUtf8: {
        const auto *o = static_cast<const std::int64_t *>(offsets);
        return {data ? data + o[row] : "", std::size_t(o[row + 1] - o[row])};
    }
    case StringType::Utf8View: {
        // 16 bytes a value: its length, then the bytes themselves when they fit in the other
        // twelve, else a four-byte prefix, the data buffer's index and the offset in it.
        const char *view = static_cast<const char *>(offsets) + 16 * row;
        std::int32_t length, buffer, at;
        std::memcpy(&length, view, 4);
        if (length <= 12)
            return {view + 4, std::size_t(length)};
        std::memcpy(&buffer, view + 8, 4);
        std::memcpy(&at, view + 12, 4);
        if (buffer < 0 || buffer >= bufferCount)
            return {};
        return {dataBuffers[buffer] + at, std::size_t(length)};
    }
    case StringType::Null:
        break;
    }
    return {};
}

TextChunk::TextChunk(const TextLayout &layout, const ArrowArray &array) : m_length(array.length)
{
    const ArrowArray *column = &array;
    if (layout.inStruct) {
        if (array.n_children != 1 || !array.children || !array.children[0])
            throw std::runtime_error("a record batch without its column");
        m_parentValidity = array.null_count == 0 || !array.buffers
                               ? nullptr
                               : static_cast<const std::uint8_t *>(array.buffers[0]);
        m_parentOffset = array.offset;
        column = array.children[0];
    }
    if (layout.dictionary) {
        if (!column->dictionary || column->n_buffers < 2 || !column->buffers)
            throw std::runtime_error("a dictionary array without its dictionary");
        m_dictionary = true;
        m_index = layout.index;
        m_indexValidity =
            column->null_count == 0 ? nullptr : static_cast<const std::uint8_t *>(column->buffers[0]);
        m_indices = column->buffers[1];
        m_indexOffset = column->offset;
        if (m_length > 0 && !m_indices)
            throw std::runtime_error("a dictionary array without its indices");
        m_strings.read(layout.strings, *column->dictionary);
    } else {
        m_strings.read(layout.strings, *column);
    }
}

std::int64_t TextChunk::indexAt(std::int64_t i) const noexcept
{
    const std::int64_t at = m_indexOffset + i;
    switch (m_index) {
    case 'c':
        return static_cast<const std::int8_t *>(m_indices)[at];
    case 'C':
        return static_cast<const std::uint8_t *>(m_indices)[at];
    case 's':
        return static_cast<const std::int16_t *>(m_indices)[at];
    case 'S':
        return static_cast<const std::uint16_t *>(m_indices)[at];
    case 'i':
        return static_cast<const std::int32_t *>(m_indices)[at];
    case 'I':
        return static_cast<const std::uint32_t *>(m_indices)[at];
    case 'l':
        return static_cast<const std::int64_t *>(m_indices)[at];
    default:
        return std::int64_t(static_cast<const std::uint64_t *>(m_indices)[at]);
    }
}

bool TextChunk::isNull(std::int64_t row) const noexcept
{
    if (m_parentValidity && !bit(m_parentValidity, m_parentOffset + row))
        return true;
    const std::int64_t i = m_parentOffset + row; // the column's own index, before its offset
    if (!m_dictionary)
        return m_strings.isNull(i);
    if (m_indexValidity && !bit(m_indexValidity, m_indexOffset + i))
        return true;
    return m_strings.isNull(indexAt(i));
}

const char *TextChunk::rawView(std::int64_t row) const noexcept
{
    const std::int64_t i = m_parentOffset + row;
    const std::int64_t at = m_strings.offset + (m_dictionary ? indexAt(i) : i);
    return static_cast<const char *>(m_strings.offsets) + 16 * at;
}

std::string_view TextChunk::value(std::int64_t row) const noexcept
{
    const std::int64_t i = m_parentOffset + row;
    if (!m_dictionary)
        return m_strings.at(i);
    return m_strings.at(indexAt(i));
}

} // namespace tavelnor::arrow
