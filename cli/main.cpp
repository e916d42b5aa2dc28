// tavelnor-lookup: the window's two queries on the command line, for whole plates as people
// write them and for lists of plates or places read from standard input.
#include "Answers.h"
#include "FindPlates.h"
#include "ListAnswers.h"
#include "Output.h"
#include "PlateFacts.h"
#include "RawIo.h"
#include "Status.h"
#include "Utf8.h"

#include "tavelnor_config.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace cli;

constexpr std::string_view kUsage =
    "Usage: tavelnor-lookup [--place] [--json | --kind] [--] [QUERY...]\n"
    "       tavelnor-lookup --find [--json] [--] [FILE...]\n"
    "Tells where a mainland-China vehicle plate was issued, from the built-in table of\n"
    "395 plate prefixes, and which prefixes a place has.\n"
    "\n"
    "  tavelnor-lookup PLATE...          the table lines for each plate: 粤B12345, 粤B·12345,\n"
    "                                    \"粤 b 12345\", 粤B-D12345, or only the start, 粤b;\n"
    "                                    a lone abbreviation, 京, gives that province's lines;\n"
    "                                    a whole plate whose kind names no office gives its\n"
    "                                    kind line: WJ粤1006X, 武警号牌 广东省\n"
    "  tavelnor-lookup --place TEXT...   the table lines for each place: 北京, 四川省\n"
    "  tavelnor-lookup [--place] < LIST  one query a line; answers as rows QUERY<TAB>LINE,\n"
    "                                    or QUERY<TAB> when nothing matched\n"
    "  tavelnor-lookup --find FILE...    every plate inside any text (messages, reports,\n"
    "                                    logs) in the files; with none, or for '-', in\n"
    "                                    standard input;\n"
    "                                    rows LINE<TAB>COLUMN<TAB>PLATE<TAB>KIND<TAB>LINE,\n"
    "                                    FILE<TAB> first with more than one file\n"
    "\n"
    "  --place    the queries are places, not plates\n"
    "  --json     one JSON object per query (JSON Lines): the whole plate's kind, whether it\n"
    "             is well formed and what is wrong, the province and the region lines:\n"
    "             {\"query\",\"kind\",\"valid\",\"problem\",\"province\",\"provinceName\",\n"
    "             \"lines\",\"size\",\"electric\"}; with --place, {\"query\",\"lines\"}\n"
    "  --kind     the kind of each whole plate as a person reads it (普通汽车号牌,\n"
    "             小型新能源汽车号牌（纯电动）, 武警号牌 广东省), or 不是有效号牌：and what is\n"
    "             wrong: a line after each plate's lines; in a list, rows\n"
    "             QUERY<TAB>KIND<TAB>LINE (not with --place)\n"
    "  --find     the arguments are files to search for plates (not with --place); with\n"
    "             --json, each plate's object begins with \"file\" (files named), \"line\"\n"
    "             and \"column\" (characters, from 1), and has \"plate\" (folded) after\n"
    "             \"query\" (the plate as written)\n"
    "  --help     show this help and exit\n"
    "  --version  show the release and exit\n"
    "  --         what follows is a query even if it starts with '-'\n"
    "\n"
    "Kinds: ordinary, new-energy, coach, trailer, police, temporary, hk-macau, consulate,\n"
    "embassy, emergency, armed-police, civil-aviation, military (man tavelnor-lookup).\n"
    "A query longer than 4096 bytes matches nothing: it is not a plate, or no place.\n"
    "\n"
    "Exit status: 0 when every query matched, 1 when some matched nothing, 2 for a usage\n"
    "error, a query that is not a plate, or unreadable input. A whole plate answered by\n"
    "its kind line counts as matched; with --json or --kind so does every well-formed\n"
    "plate of a known kind, even with no table line.\n"
    "With --find: 0 when a plate was found, 1 when none was, 2 for a usage error, a file\n"
    "that cannot be read, or text that is not UTF-8 (iconv converts GB18030 first).\n";

Status usageError(std::string_view message)
{
    complain(message);
    complain("try 'tavelnor-lookup --help' for more information");
    return Status::Failed;
}

// The one-shot form: each query's lines on standard output, a message for those with none.
// A whole plate whose kind names no office (WJ粤1006X) is answered by its kind line instead.
// With --json or --kind every query is also read as a whole plate, and each gets its object
// or its kind line; a well-formed plate of a known kind is answered even where the table
// lines alone would say no match or no plate.
Status answerArguments(QueryKind kind, Format format, const std::vector<std::string_view> &queries,
                       Output &out)
{
    Answers answers;
    FactsWriter facts(out, answers);
    Status status = Status::AllMatched;
    std::u16string text;
    // After a failed write the rest is not looked at: no one reads the answers any more.
    for (std::size_t i = 0; i < queries.size() && !out.error(); ++i) {
        const std::string_view query = queries[i];
        const bool plates = kind == QueryKind::Plate && format != Format::Lines;
        if (!decodeUtf8(query, text)) {
            complain("argument " + std::to_string(i + 1) + " is not valid UTF-8");
            status = Status::Failed;
            if (format == Format::Json && kind == QueryKind::Place)
                facts.placeJson(shownQuery(query), {});
            else if (format == Format::Json)
                facts.json(shownQuery(query), notUtf8Facts());
            else if (format == Format::Kind)
                facts.kindLines(notUtf8Facts());
            continue;
        }
        const lookup::PlateReading reading =
            kind == QueryKind::Plate ? lookup::readPlate(text) : lookup::PlateReading{};
        std::optional<Answer> answer;
        if (plates && reading.valid()) {
            // answered below from the reading
        } else if (lookup::answeredByKind(reading)) {
            answer = answers.byKind(reading);
        } else if (query.size() > kLongestQuery) {
            const std::string longer = " (longer than " + std::to_string(kLongestQuery) + " bytes): ";
            if (kind == QueryKind::Plate) {
                complain("not a plate" + longer + quoted(query));
                status = Status::Failed;
            } else {
                complain("no match" + longer + quoted(query));
                status = worse(status, Status::SomeUnmatched);
                answer = Answer();
            }
        } else {
            answer = answers.query(kind, text);
            if (!answer) {
                complain("not a plate (it must start with a province abbreviation such as 粤): " +
                         quoted(query));
                status = Status::Failed;
            } else if (answer->empty()) {
                complain("no match: " + quoted(query));
                status = worse(status, Status::SomeUnmatched);
            }
        }
        if (plates) {
            const PlateFacts found = plateFacts(
                answers, reading, query.size() > kLongestQuery ? std::u16string_view() : text, answer);
            if (format == Format::Json)
                facts.json(shownQuery(query), found);
            else
                facts.kindLines(found);
        } else if (format == Format::Json) {
            facts.placeJson(shownQuery(query), answer.value_or(Answer()));
        } else if (answer) {
            for (std::string_view line : *answer) {
                out.put(line);
                out.put('\n');
            }
        }
    }
    return status;
}

Status run(int argc, char **argv)
{
    QueryKind kind = QueryKind::Plate;
    Format format = Format::Lines;
    bool kindAsked = false;
    bool find = false;
    bool dash = false;
    std::vector<std::string_view> queries;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || !arg.starts_with('-')) {
            queries.push_back(arg);
        } else if (arg == "-") {
            // Standard input among --find's files; an unknown option anywhere else (below).
            queries.push_back(arg);
            dash = true;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--place") {
            kind = QueryKind::Place;
        } else if (arg == "--json") {
            format = Format::Json;
        } else if (arg == "--kind") {
            kindAsked = true;
        } else if (arg == "--find") {
            find = true;
        } else if (arg == "--help") {
            Output out(rawio::StdOut);
            out.put(kUsage);
            out.flush();
            return out.error() ? Status::Failed : Status::AllMatched;
        } else if (arg == "--version") {
            Output out(rawio::StdOut);
            out.put("tavelnor-lookup " TAVELNOR_RELEASE "\n");
            out.flush();
            return out.error() ? Status::Failed : Status::AllMatched;
        } else {
            return usageError("unknown option '" + std::string(arg) + "'");
        }
    }

    if (dash && !find)
        return usageError("unknown option '-'");
    if (find && kind == QueryKind::Place)
        return usageError("--find reads plates: it cannot go with --place");
    if (kindAsked && kind == QueryKind::Place)
        return usageError("--kind reads plates: it cannot go with --place");
    // The JSON holds the kind already.
    if (kindAsked && format == Format::Lines)
        format = Format::Kind;

    Output out(rawio::StdOut);
    Status status;
    if (find) {
        // Each row holds the kind already; --kind changes nothing.
        FindOptions options;
        options.format = format == Format::Json ? Format::Json : Format::Lines;
        options.fileColumn = queries.size() > 1;
        options.fileKey = !queries.empty();
        if (queries.empty())
            queries.push_back("-");
        Answers answers;
        status = findPlates(queries, options, answers, out);
    } else if (queries.empty()) {
        Answers answers;
        ListAnswers list(kind, format, answers, out);
        list.readAll(rawio::StdIn);
        status = list.status();
    } else {
        status = answerArguments(kind, format, queries, out);
    }
    out.flush();
    if (out.error()) {
        complain(std::string("cannot write the answers: ") + std::strerror(out.error()));
        return Status::Failed;
    }
    return status;
}

} // namespace

#ifdef _WIN32
// Windows hands arguments over in UTF-16 through wmain; the rest of the program reads UTF-8.
int wmain(int argc, wchar_t **argv)
{
    rawio::prepareStandardStreams();
    std::vector<std::string> arguments(static_cast<std::size_t>(argc));
    std::vector<char *> pointers;
    for (int i = 0; i < argc; ++i) {
        const std::wstring_view wide = argv[i];
        const std::u16string_view text(reinterpret_cast<const char16_t *>(wide.data()), wide.size());
        appendUtf8(text, arguments[std::size_t(i)]);
        pointers.push_back(arguments[std::size_t(i)].data());
    }
    pointers.push_back(nullptr);
    return static_cast<int>(run(argc, pointers.data()));
}
#else
int main(int argc, char **argv)
{
    rawio::prepareStandardStreams();
    return static_cast<int>(run(argc, argv));
}
#endif
