#pragma once

// Standard output through one large buffer: a long list's rows leave in a few big writes.
#include "RawIo.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace cli {

class Output
{
public:
    explicit Output(int fd)
        : m_fd(fd), m_terminal(rawio::isTerminal(fd)), m_buffer(new char[kSize]), m_at(m_buffer.get())
    {}
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    void put(std::string_view bytes)
    {
        if (bytes.size() > std::size_t(m_end - m_at)) {
            putLong(bytes);
            return;
        }
        std::memcpy(m_at, bytes.data(), bytes.size());
        m_at += bytes.size();
    }
    void put(char c)
    {
        if (m_at == m_end)
            flush();
        *m_at++ = c;
    }

    // A row of the list form: `query`, a tab, `line`, a newline. One check of the room and
    // two copies are the whole cost of a row.
    void putRow(std::string_view query, std::string_view line)
    {
        if (query.size() + line.size() + 2 > std::size_t(m_end - m_at)) {
            putLong(query);
            put('\t');
            put(line);
            put('\n');
            return;
        }
        m_at = copy(m_at, query);
        *m_at++ = '\t';
        m_at = copy(m_at, line);
        *m_at++ = '\n';
    }

    // Room for `size` bytes (at most kSize) written straight into the buffer, then handed back
    // with commit(end of what was written): one check of the room for a whole row.
    static constexpr std::size_t kSize = std::size_t(1) << 16;
    char *room(std::size_t size)
    {
        if (size > std::size_t(m_end - m_at))
            flush();
        return m_at;
    }
    void commit(char *end) { m_at = end; }

    // Writes what is buffered. After a failed write nothing more is written and the error
    // (an errno value) is kept for the end of the run.
    void flush();
    int error() const noexcept { return m_error; }
    // Whether something waits in the buffer.
    bool holding() const noexcept { return m_at != m_buffer.get(); }
    // Whether a terminal shows what is written: someone waits for each answer.
    bool toTerminal() const noexcept { return m_terminal; }

    // A row's two pieces are mostly 8 to 64 bytes: two overlapping moves of a fixed size copy
    // them without a call to memcpy for each. The end of what was written.
    static char *copy(char *to, std::string_view from)
    {
        const std::size_t n = from.size();
        const char *const p = from.data();
        if (n >= 32 && n <= 64) {
            std::memcpy(to, p, 32);
            std::memcpy(to + n - 32, p + n - 32, 32);
        } else if (n >= 16 && n < 32) {
            std::memcpy(to, p, 16);
            std::memcpy(to + n - 16, p + n - 16, 16);
        } else if (n >= 8 && n < 16) {
            std::memcpy(to, p, 8);
            std::memcpy(to + n - 8, p + n - 8, 8);
        } else if (n > 0) { // an empty view may have no bytes at all to point to
            std::memcpy(to, p, n);
        }
        return to + n;
    }

private:
    void putLong(std::string_view bytes);

    int m_fd;
    bool m_terminal;
    int m_error = 0;
    std::unique_ptr<char[]> m_buffer;
    char *m_at;
    char *const m_end = m_buffer.get() + kSize;
};

// One message on standard error, "tavelnor-lookup: " first, a newline after.
void complain(std::string_view message);

// A text for a message: well-formed UTF-8 as it is when short, else the start of it, cut
// before a character, with "…" after, so that a long line does not flood the terminal.
std::string quoted(std::string_view utf8);
inline constexpr std::size_t kLongestQuote = 64; // bytes, before the "…"

} // namespace cli
