#pragma once

// Standard output through one large buffer: a long list's rows leave in a few big writes.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace cli {

class Output
{
public:
    explicit Output(int fd) : m_fd(fd), m_buffer(new char[kSize]), m_at(m_buffer.get()) {}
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

    // A row of the list form: `query`, a tab, `line`, a newline.
    void putRow(std::string_view query, std::string_view line);

    // Writes what is buffered. After a failed write nothing more is written and the error
    // (an errno value) is kept for the end of the run.
    void flush();
    int error() const noexcept { return m_error; }

private:
    static constexpr std::size_t kSize = std::size_t(1) << 16;
    void putLong(std::string_view bytes);

    int m_fd;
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
