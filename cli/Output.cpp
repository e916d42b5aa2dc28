/*
 * Drains the row buffer, keeping the first write error, and sends messages unbuffered to standard
 * error.
 */
#include "Output.h"

#include "RawIo.h"

#include <string>

namespace cli {

void Output::flush()
{
    if (m_error == 0)
        m_error = rawio::writeAll(m_fd, m_buffer.get(), std::size_t(m_at - m_buffer.get()));
    // Rewound even after a failure: the bytes are dropped, so put() still finds room.
    m_at = m_buffer.get();
}

void Output::putLong(std::string_view bytes)
{
    flush();
    // The buffer is empty now, so put() has room and cannot call back here.
    if (bytes.size() <= kSize) {
        put(bytes);
    } else if (m_error == 0) {
        m_error = rawio::writeAll(m_fd, bytes.data(), bytes.size());
    }
}

void complain(std::string_view message)
{
    std::string line = "tavelnor-lookup: ";
    line.append(message).push_back('\n');
    // Nothing better can be done when standard error itself fails.
    (void)rawio::writeAll(rawio::StdErr, line.data(), line.size());
}

std::string quoted(std::string_view utf8)
{
    if (utf8.size() <= kLongestQuote)
        return std::string(utf8);
    std::size_t cut = kLongestQuote;
    // A three-byte character at bytes 63 to 65 moves the cut to 63.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(utf8.substr(0, cut)) + "…";
}

} // namespace cli
