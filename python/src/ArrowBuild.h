#pragma once

// Arrow arrays and schemas made here and handed over through the C data interface. Columns are
// built a row at a time into plain vectors; a finished chunk's vectors are kept by every array
// that points into them, so that a consumer may keep or release any child on its own, as the
// interface allows.
#include "ArrowC.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavelnor::arrow {

// A validity bitmap or a boolean column's values, least significant bit first.
class Bits
{
public:
    void push(bool bit)
    {
        if ((m_size & 7) == 0)
            m_bytes.push_back(0);
        m_bytes.back() |= std::uint8_t(bit) << (m_size & 7);
        ++m_size;
    }
    bool operator[](std::int64_t i) const noexcept { return m_bytes[std::size_t(i >> 3)] >> (i & 7) & 1; }
    const std::uint8_t *data() const noexcept { return m_bytes.data(); }
    std::int64_t size() const noexcept { return m_size; }
    std::size_t bytes() const noexcept { return m_bytes.size(); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::int64_t m_size = 0;
};

class Validity
{
public:
    void push(bool valid)
    {
        m_bits.push(valid);
        m_nulls += !valid;
    }
    std::int64_t nulls() const noexcept { return m_nulls; }
    bool valid(std::int64_t i) const noexcept { return m_nulls == 0 || m_bits[i]; }
    // No bitmap at all when every row is valid, as the interface allows.
    const void *buffer() const noexcept { return m_nulls ? m_bits.data() : nullptr; }
    std::size_t bytes() const noexcept { return m_bits.bytes(); }

private:
    Bits m_bits;
    std::int64_t m_nulls = 0;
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

class StringColumn
{
public:
    void push(std::string_view text)
    {
        m_data.append(text);
        m_offsets.push_back(std::int32_t(m_data.size()));
        m_validity.push(true);
    }
    void pushNull()
    {
        m_offsets.push_back(std::int32_t(m_data.size()));
        m_validity.push(false);
    }
    std::int64_t size() const noexcept { return std::int64_t(m_offsets.size() - 1); }
    // The strings' bytes so far; a chunk ends before they reach what int32 offsets hold.
    std::size_t dataBytes() const noexcept { return m_data.size(); }
    std::size_t bytes() const noexcept { return m_data.size() + m_offsets.size() * 4 + m_validity.bytes(); }
    ArraySpec spec() const
    {
        return {std::int64_t(m_offsets.size() - 1),
                m_validity.nulls(),
                {m_validity.buffer(), m_offsets.data(), m_data.data()},
                {},
                {}};
    }
    std::string &data() noexcept { return m_data; }
    // After bytes were appended to data(): they are the next value.
    void pushAppended()
    {
        m_offsets.push_back(std::int32_t(m_data.size()));
        m_validity.push(true);
    }

private:
    Validity m_validity;
    std::vector<std::int32_t> m_offsets{0};
    std::string m_data;
};

template <typename T> class NumberColumn
{
public:
    void push(T value)
    {
        m_values.push_back(value);
        m_validity.push(true);
    }
    void pushNull()
    {
        m_values.push_back(T());
        m_validity.push(false);
    }
    const std::vector<T> &values() const noexcept { return m_values; }
    const Validity &validity() const noexcept { return m_validity; }
    std::size_t bytes() const noexcept { return m_values.size() * sizeof(T) + m_validity.bytes(); }
    ArraySpec spec() const
    {
        return {std::int64_t(m_values.size()),
                m_validity.nulls(),
                {m_validity.buffer(), m_values.data()},
                {},
                {}};
    }

private:
    Validity m_validity;
    std::vector<T> m_values;
};

class BoolColumn
{
public:
    void push(bool value)
    {
        m_values.push(value);
        m_validity.push(true);
    }
    void pushNull()
    {
        m_values.push(false);
        m_validity.push(false);
    }
    std::size_t bytes() const noexcept { return m_values.bytes() + m_validity.bytes(); }
    ArraySpec spec() const
    {
        return {m_values.size(), m_validity.nulls(), {m_validity.buffer(), m_values.data()}, {}, {}};
    }

private:
    Validity m_validity;
    Bits m_values;
};

// list<utf8>: each row a run of strings.
class StringListColumn
{
public:
    // Appends one string to the row being made; endRow() closes it.
    void add(std::string_view text) { m_items.push(text); }
    std::size_t dataBytes() const noexcept { return m_items.dataBytes(); }
    void endRow(bool valid)
    {
        m_offsets.push_back(std::int32_t(m_items.size()));
        m_validity.push(valid);
    }
    std::size_t bytes() const noexcept { return m_items.bytes() + m_offsets.size() * 4 + m_validity.bytes(); }
    ArraySpec spec() const
    {
        return {std::int64_t(m_offsets.size() - 1),
                m_validity.nulls(),
                {m_validity.buffer(), m_offsets.data()},
                {m_items.spec()},
                {}};
    }

private:
    Validity m_validity;
    std::vector<std::int32_t> m_offsets{0};
    StringColumn m_items;
};

// A fixed list of strings (a dictionary), made once and never freed: every chunk of every
// column points into it.
class FixedStrings
{
public:
    explicit FixedStrings(const std::vector<std::string> &values)
    {
        for (const std::string &v : values)
            m_column.push(v);
        m_values = values;
    }
    ArraySpec spec() const { return m_column.spec(); }
    const std::string &operator[](std::size_t i) const { return m_values[i]; }
    std::size_t size() const noexcept { return m_values.size(); }

private:
    StringColumn m_column;
    std::vector<std::string> m_values;
};

} // namespace tavelnor::arrow
