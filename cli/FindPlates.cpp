#include "FindPlates.h"

#include "PlateAnswers.h"
#include "PlateFinder.h"
#include "RawIo.h"
#include "Utf8.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace cli {

namespace {

class FileSearch
{
public:
    FileSearch(const FindOptions &options, Answers &answers, Output &out, FactsWriter &facts)
        : m_options(options), m_answers(answers), m_out(out), m_facts(facts),
          m_finder([this](const lookup::FoundPlate &plate) { found(plate); })
    {}

    // Reads one file; false when it could not be read to its end.
    bool read(std::string_view name, int fd);
    bool anyFound() const noexcept { return m_anyFound; }
    bool badText() const noexcept { return m_badLines > 0; }

private:
    void found(const lookup::FoundPlate &plate);
    // Hands the finder bytes that hold no newline, or end with the line's.
    void feed(std::string_view bytes, bool endsLine);
    void endLine();

    const FindOptions &m_options;
    Answers &m_answers;
    Output &m_out;
    FactsWriter &m_facts;
    lookup::PlateFinder m_finder;

    std::string m_name;    // as rows show it
    std::string m_jsonKey; // "file":"…", for objects
    std::uint64_t m_line = 1;
    std::uint64_t m_lineStart = 0; // the finder's count of characters where the line began
    std::uint64_t m_badAtLineStart = 0;
    std::uint64_t m_badLines = 0;
    bool m_anyFound = false;
    std::string m_row, m_written, m_folded;
};

void FileSearch::found(const lookup::FoundPlate &plate)
{
    m_anyFound = true;
    const std::uint64_t column = plate.start.points - m_lineStart + 1;
    m_written.clear();
    appendUtf8(plate.written, m_written);
    const PlateFacts facts = plateFacts(m_answers, plate.reading, {}, std::nullopt);
    if (m_options.format == Format::Json) {
        m_folded.clear();
        appendUtf8(plate.folded, m_folded);
        m_row = m_jsonKey;
        m_row.append("\"line\":").append(std::to_string(m_line));
        m_row.append(",\"column\":").append(std::to_string(column)).push_back(',');
        m_facts.foundJson(m_row, m_written, m_folded, facts);
        return;
    }
    m_row.clear();
    if (m_options.fileColumn)
        m_row.append(m_name).push_back('\t');
    m_row.append(std::to_string(m_line)).push_back('\t');
    m_row.append(std::to_string(column)).push_back('\t');
    m_row.append(m_written).push_back('\t');
    appendUtf8(lookup::kindLine(plate.reading), m_row);
    if (facts.lines.empty())
        m_out.putRow(m_row, "");
    for (const std::string_view line : facts.lines)
        m_out.putRow(m_row, line);
}

void FileSearch::endLine()
{
    if (m_finder.badSequences() > m_badAtLineStart) {
        if (++m_badLines <= kMostMessages)
            complain(m_name + ": line " + std::to_string(m_line) + ": not valid UTF-8");
    }
    ++m_line;
    m_lineStart = m_finder.position().points;
    m_badAtLineStart = m_finder.badSequences();
}

void FileSearch::feed(std::string_view bytes, bool endsLine)
{
    m_finder.addUtf8(bytes);
    if (endsLine)
        endLine();
}

bool FileSearch::read(std::string_view name, int fd)
{
    m_name = name == "-" ? "(standard input)" : std::string(name);
    m_jsonKey.clear();
    if (m_options.fileKey) {
        // The key's value is a JSON string: a name that is not UTF-8 gets U+FFFD for its bad bytes.
        const std::string shown = isUtf8(name) ? std::string(name) : wellFormedStart(name, name.size());
        m_jsonKey = "\"file\":";
        appendJsonString(m_jsonKey, shown);
        m_jsonKey.push_back(',');
    }
    m_line = 1;
    m_lineStart = 0;
    m_badAtLineStart = m_finder.badSequences();
    m_badLines = 0;

    std::vector<char> buffer(std::size_t(1) << 16);
    const bool eachLine = m_out.toTerminal();
    bool first = true;
    bool ok = true;
    for (;;) {
        if (m_out.holding() && rawio::readMayWait(fd))
            m_out.flush();
        if (m_out.error())
            break;
        const long long n = rawio::readSome(fd, buffer.data(), buffer.size());
        if (n < 0) {
            complain(m_name + ": cannot read: " + std::strerror(errno));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        std::string_view bytes(buffer.data(), std::size_t(n));
        // A byte order mark opening the file is not part of its first line.
        if (first && bytes.starts_with("\xEF\xBB\xBF")) {
            bytes.remove_prefix(3);
            m_lineStart = m_finder.position().points;
        }
        first = false;
        while (const auto *newline =
                   static_cast<const char *>(std::memchr(bytes.data(), '\n', bytes.size()))) {
            const std::size_t length = std::size_t(newline - bytes.data()) + 1;
            feed(bytes.substr(0, length), true);
            bytes.remove_prefix(length);
            if (eachLine && m_out.holding())
                m_out.flush();
        }
        feed(bytes, false);
    }
    // The last line may have no newline (and may end inside a character).
    m_finder.finish();
    if (m_finder.badSequences() > m_badAtLineStart && ++m_badLines <= kMostMessages)
        complain(m_name + ": line " + std::to_string(m_line) + ": not valid UTF-8");
    if (m_badLines > kMostMessages)
        complain(m_name + ": " + std::to_string(m_badLines - kMostMessages) +
                 " more lines not valid UTF-8 (" + std::to_string(m_badLines) +
                 " in all; see man tavelnor-lookup to convert a GB18030 file with iconv)");
    if (eachLine && m_out.holding())
        m_out.flush();
    return ok;
}

} // namespace

Status findPlates(const std::vector<std::string_view> &files, const FindOptions &options, Answers &answers,
                  Output &out)
{
    FactsWriter facts(out, answers);
    FileSearch search(options, answers, out, facts);
    bool failed = false;
    for (const std::string_view file : files) {
        if (out.error())
            break;
        if (file == "-") {
            failed = !search.read(file, rawio::StdIn) || failed;
        } else {
            const std::string path(file);
            const int fd = rawio::openForReading(path.c_str());
            if (fd < 0) {
                complain(path + ": cannot open: " + std::strerror(errno));
                failed = true;
                continue;
            }
            failed = !search.read(file, fd) || failed;
            rawio::closeFile(fd);
        }
        failed = failed || search.badText();
    }
    if (failed)
        return Status::Failed;
    return search.anyFound() ? Status::AllMatched : Status::SomeUnmatched;
}

} // namespace cli
