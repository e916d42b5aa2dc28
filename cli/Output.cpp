#include "Output.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace cli {

namespace {

// The whole of `bytes`, through short writes and interruptions; an errno value or 0.
int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return 0;
}

} // namespace

void Output::flush()
{
    if (m_error == 0)
        m_error = writeAll(m_fd, m_buffer);
    m_buffer.clear();
}

void complain(std::string_view message)
{
    std::string line = "tavelnor-lookup: ";
    line.append(message).push_back('\n');
    // Nothing better can be done when standard error itself fails.
    (void)writeAll(STDERR_FILENO, line);
}

} // namespace cli
