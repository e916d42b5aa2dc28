#include "Output.h"

#include "RawIo.h"

#include <string>

namespace cli {

void Output::flush()
{
    if (m_error == 0)
        m_error = rawio::writeAll(m_fd, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

void complain(std::string_view message)
{
    std::string line = "tavelnor-lookup: ";
    line.append(message).push_back('\n');
    // Nothing better can be done when standard error itself fails.
    (void)rawio::writeAll(rawio::StdErr, line.data(), line.size());
}

} // namespace cli
