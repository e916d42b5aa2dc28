#pragma once

// Standard output through one large buffer: a long list's rows leave in a few big writes.
#include <string>
#include <string_view>

namespace cli {

class Output
{
public:
    explicit Output(int fd) : m_fd(fd) { m_buffer.reserve(kFlushAt + 4096); }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    void put(std::string_view bytes)
    {
        m_buffer.append(bytes);
        if (m_buffer.size() >= kFlushAt)
            flush();
    }
    void put(char c)
    {
        m_buffer.push_back(c);
        if (m_buffer.size() >= kFlushAt)
            flush();
    }

    // Writes what is buffered. After a failed write nothing more is written and the error
    // (an errno value) is kept for the end of the run.
    void flush();
    int error() const noexcept { return m_error; }

private:
    static constexpr std::size_t kFlushAt = std::size_t(1) << 20;
    int m_fd;
    int m_error = 0;
    std::string m_buffer;
};

// One message on standard error, "tavelnor-lookup: " first, a newline after.
void complain(std::string_view message);

} // namespace cli
