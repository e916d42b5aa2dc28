#pragma once

// Arrow arrays and schemas made here and handed over through the C data interface. A chunk's
// columns are plain vectors, each made in one pass over the chunk's rows; the vectors are kept
// by every array that points into them, so that a consumer may keep or release any child on its
// own, as the interface allows.
#include "ArrowC.h"

#include <cstdint>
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
