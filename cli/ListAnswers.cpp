#include "ListAnswers.h"

#include "RawIo.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace cli {

namespace {

bool isBlank(char16_t c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

} // namespace

void ListAnswers::line(std::string_view bytes)
{
    ++m_lineNumber;
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.remove_suffix(1);
    if (m_lineNumber == 1 && bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (!decodeUtf8(bytes, m_text)) {
        complain("line " + std::to_string(m_lineNumber) + ": not valid UTF-8");
        m_status = Status::Failed;
        return;
    }
    if (std::ranges::all_of(m_text, isBlank))
        return;

    const Answer *answer = m_answers.query(m_kind, m_text);
    if (!answer) {
        complain("line " + std::to_string(m_lineNumber) + ": not a plate: " + std::string(bytes));
        m_status = Status::Failed;
        return;
    }
    if (answer->empty()) {
        m_out.put(bytes);
        m_out.put("\t\n");
        m_status = worse(m_status, Status::SomeUnmatched);
        return;
    }
    for (std::string_view found : *answer) {
        m_out.put(bytes);
        m_out.put('\t');
        m_out.put(found);
        m_out.put('\n');
    }
}

void ListAnswers::readAll(int fd)
{
    std::vector<char> buffer(std::size_t(1) << 20);
    std::size_t held = 0; // bytes of an unfinished line at the start of the buffer
    for (;;) {
        if (held == buffer.size())
            buffer.resize(buffer.size() * 2); // one line longer than the buffer
        const long long n = rawio::readSome(fd, buffer.data() + held, buffer.size() - held);
        if (n < 0) {
            complain(std::string("cannot read the list: ") + std::strerror(errno));
            m_status = Status::Failed;
            return;
        }
        if (n == 0)
            break;
        const char *start = buffer.data();
        const char *const end = buffer.data() + held + std::size_t(n);
        // Only the new bytes can hold the next newline.
        const char *from = start + held;
        while (const auto *newline =
                   static_cast<const char *>(std::memchr(from, '\n', std::size_t(end - from)))) {
            line(std::string_view(start, std::size_t(newline - start)));
            start = from = newline + 1;
        }
        held = std::size_t(end - start);
        std::memmove(buffer.data(), start, held);
    }
    if (held > 0)
        line(std::string_view(buffer.data(), held));
}

} // namespace cli
