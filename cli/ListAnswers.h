#pragma once

// The list form: one query a line from a file descriptor, answered as rows
// "query<TAB>line", or "query<TAB>" when nothing matched.
#include "Answers.h"
#include "Output.h"
#include "Status.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

class ListAnswers
{
public:
    ListAnswers(QueryKind kind, Answers &answers, Output &out) : m_kind(kind), m_answers(answers), m_out(out)
    {}

    // Answers one line (its newline removed). Lines are counted from 1 for the messages.
    // A CR ending the line (CRLF input) and a byte order mark opening the first line are not
    // part of the query; empty and blank lines are skipped.
    void line(std::string_view bytes);

    // Reads `fd` to its end, answering every line; a last line without a newline counts.
    void readAll(int fd);

    Status status() const noexcept { return m_status; }

private:
    QueryKind m_kind;
    Answers &m_answers;
    Output &m_out;
    std::size_t m_lineNumber = 0;
    Status m_status = Status::AllMatched;
    std::u16string m_text; // the line in UTF-16, reused
};

} // namespace cli
