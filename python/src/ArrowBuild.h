#pragma once

// Arrow arrays and schemas made here and handed over through the C data interface. A chunk's
// columns are plain vectors, each made in one pass over the chunk's rows; the vectors are kept
// by every array that points into them, so that a consumer may keep or release any child on its
// own, as the interface allows.
#include "ArrowC.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavelnor::arrow {

// A validity bitmap or a boolean column's values, least significant bit first.
struct Bitmap
{
    std::vector<std::uint8_t> bytes;
    std::int64_t zeros = 0;

    // As a validity bitmap: none at all when every row is valid, as the interface allows.
    const void *validity() const noexcept { return zeros ? bytes.data() : nullptr; }
};

// What one ArrowArray is before it is handed over.
struct ArraySpec
{
    std::int64_t length = 0;
    std::int64_t nulls = 0;
    std::vector<const void *> buffers;
    std::vector<ArraySpec> children;
    std::vector<ArraySpec> dictionary; // none or one
};

// Hands `spec` over in `out`; every array of it keeps `keep` (what its buffers point into).
void exportArray(ArraySpec spec, std::shared_ptr<const void> keep, ArrowArray *out);

struct SchemaSpec
{
    std::string format;
    std::string name;
    std::vector<SchemaSpec> children;
    std::vector<SchemaSpec> dictionary; // none or one
    bool nullable = true;
};

void exportSchema(const SchemaSpec &spec, ArrowSchema *out);

// utf8: the values one after another; a null row is an empty value whose validity says so.
class StringColumn
{
public:
    void reserve(std::size_t rows, std::size_t bytes)
    {
        m_offsets.reserve(rows + 1);
        m_data.reserve(bytes);
    }
    void push(std::string_view text)
    {
        m_data.append(text);
        m_offsets.push_back(std::int32_t(m_data.size()));
    }
    // After bytes were appended to data(): they are the next value.
    void pushAppended() { m_offsets.push_back(std::int32_t(m_data.size())); }
    // A value that ends `end` bytes into data() (after the last one's end).
    void pushEnd(std::size_t end) { m_offsets.push_back(std::int32_t(end)); }
    std::string &data() noexcept { return m_data; }
    const std::string &data() const noexcept { return m_data; }
    std::size_t rows() const noexcept { return m_offsets.size() - 1; }
    std::size_t dataBytes() const noexcept { return m_data.size(); }
    ArraySpec spec(const Bitmap *validity = nullptr) const
    {
        return {std::int64_t(rows()),
                validity ? validity->zeros : 0,
                {validity ? validity->validity() : nullptr, m_offsets.data(), m_data.data()},
                {},
                {}};
    }

private:
    std::vector<std::int32_t> m_offsets{0};
    std::string m_data;
};

// utf8_view: 16 bytes a value, its length then the bytes themselves when they fit in the other
// twelve, else their first four, a data buffer's index and where they start in it. The data
// buffers are others' (a column handed over, the fixed texts here) or the column's own, for
// what it copies.
class ViewColumn
{
public:
    struct View
    {
        std::int32_t length;
        char bytes[12]; // inline, or a prefix of four, the buffer (int32) and the offset (int32)
    };
    static_assert(sizeof(View) == 16);

    void reserve(std::size_t rows) { m_views.reserve(rows); }
    std::size_t rows() const noexcept { return m_views.size(); }
    // A text of the column's own: copied when longer than twelve bytes.
    void push(std::string_view text)
    {
        if (text.size() <= 12) {
            m_views.push_back(inlineView(text));
            return;
        }
        if (m_own < 0) {
            m_own = std::int32_t(m_buffers.size());
            m_buffers.push_back(nullptr); // its address is settled when the column is handed over
            m_sizes.push_back(0);
        }
        m_views.push_back(pointingView(text, m_own, std::int32_t(m_data.size())));
        m_data.append(text);
    }
    // A text that lies in one of the buffers, at `offset`.
    void pushIn(std::string_view text, std::int32_t buffer, std::int32_t offset)
    {
        m_views.push_back(text.size() <= 12 ? inlineView(text) : pointingView(text, buffer, offset));
    }
    // A view as another column has it, its buffer index made this column's.
    void pushView(const char *raw, const std::int32_t *bufferOf)
    {
        View v;
        std::memcpy(&v, raw, sizeof v);
        if (v.length > 12) {
            std::int32_t buffer;
            std::memcpy(&buffer, v.bytes + 4, 4);
            buffer = bufferOf[buffer];
            std::memcpy(v.bytes + 4, &buffer, 4);
        }
        m_views.push_back(v);
    }
    void pushNull() { m_views.push_back(View{0, {}}); }
    // Views made elsewhere, as they are.
    void pushRaw(const void *views, std::size_t count)
    {
        if (count == 1) {
            View v;
            std::memcpy(&v, views, sizeof v);
            m_views.push_back(v);
            return;
        }
        const std::size_t at = m_views.size();
        m_views.resize(at + count);
        if (count)
            std::memcpy(m_views.data() + at, views, count * sizeof(View));
    }
    const void *rawViews() const noexcept { return m_views.data(); }
    // Makes a buffer of another's one of this column's; its index.
    std::int32_t buffer(const char *data, std::int64_t size)
    {
        m_buffers.push_back(data);
        m_sizes.push_back(size);
        return std::int32_t(m_buffers.size() - 1);
    }
    std::size_t ownBytes() const noexcept { return m_data.size(); }

    ArraySpec spec(const Bitmap *validity = nullptr)
    {
        if (m_own >= 0) {
            m_buffers[std::size_t(m_own)] = m_data.data();
            m_sizes[std::size_t(m_own)] = std::int64_t(m_data.size());
        }
        ArraySpec spec{std::int64_t(m_views.size()),
                       validity ? validity->zeros : 0,
                       {validity ? validity->validity() : nullptr, m_views.data()},
                       {},
                       {}};
        for (const char *data : m_buffers)
            spec.buffers.push_back(data);
        spec.buffers.push_back(m_sizes.data());
        return spec;
    }

private:
    static View inlineView(std::string_view text)
    {
        View v{std::int32_t(text.size()), {}};
        std::memcpy(v.bytes, text.data(), text.size());
        return v;
    }
    static View pointingView(std::string_view text, std::int32_t buffer, std::int32_t offset)
    {
        View v{std::int32_t(text.size()), {}};
        std::memcpy(v.bytes, text.data(), 4);
        std::memcpy(v.bytes + 4, &buffer, 4);
        std::memcpy(v.bytes + 8, &offset, 4);
        return v;
    }

    std::vector<View> m_views;
    std::vector<const char *> m_buffers;
    std::vector<std::int64_t> m_sizes;
    std::string m_data;
    std::int32_t m_own = -1;
};

template <typename T> ArraySpec numberSpec(const std::vector<T> &values, const Bitmap *validity = nullptr)
{
    return {std::int64_t(values.size()),
            validity ? validity->zeros : 0,
            {validity ? validity->validity() : nullptr, values.data()},
            {},
            {}};
}

inline ArraySpec boolSpec(std::size_t rows, const Bitmap &values, const Bitmap &validity)
{
    return {std::int64_t(rows), validity.zeros, {validity.validity(), values.bytes.data()}, {}, {}};
}

} // namespace tavelnor::arrow
