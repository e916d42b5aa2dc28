// The JSON writer keeps the tail it made for each kind of unreadable plate (its problem, its
// province and its letter), and drops all it keeps once they pass 2 MiB. A list that asks for
// every such tail, again and again in other orders, must leave it holding no more than that,
// and be answered after each drop exactly as before it.
#include "Answers.h"
#include "ListAnswers.h"
#include "Output.h"
#include "PlateFacts.h"
#include "PlateKinds.h"
#include "PlateTable.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// What the test program holds through operator new, as the C library counts a block's room.
std::atomic<std::int64_t> g_held{0};

void *take(std::size_t size)
{
    void *const p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    g_held += std::int64_t(malloc_usable_size(p));
    return p;
}

void give(void *p) noexcept
{
    if (p == nullptr)
        return;
    g_held -= std::int64_t(malloc_usable_size(p));
    std::free(p);
}

} // namespace

void *operator new(std::size_t size)
{
    return take(size);
}
void *operator new[](std::size_t size)
{
    return take(size);
}
void operator delete(void *p) noexcept
{
    give(p);
}
void operator delete[](void *p) noexcept
{
    give(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    give(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    give(p);
}

namespace {

// The writer's bound on the bytes of the tails it keeps.
constexpr std::int64_t kTailBytesLimit = std::int64_t(2) << 20;

// A temporary file, removed when closed.
struct TempFile
{
    std::FILE *file = std::tmpfile();
    ~TempFile() { std::fclose(file); }
    int fd() const { return fileno(file); }
    std::string all() const
    {
        std::string bytes;
        std::rewind(file);
        char block[1 << 16];
        while (const std::size_t n = std::fread(block, 1, sizeof block, file))
            bytes.append(block, n);
        return bytes;
    }
};

std::vector<std::string> lines(const std::string &bytes)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t end; (end = bytes.find('\n', at)) != std::string::npos; at = end + 1)
        out.push_back(bytes.substr(at, end - at));
    return out;
}

// The --json answers to a list, one line each, through one ListAnswers (and so one writer),
// and what that held (with its output buffer) when the list had been answered.
struct Answered
{
    std::vector<std::string> lines;
    std::int64_t held = 0;
};

Answered answer(cli::Answers &answers, const std::vector<std::string> &queries)
{
    TempFile in, outFile;
    for (const std::string &q : queries) {
        std::fputs(q.c_str(), in.file);
        std::fputc('\n', in.file);
    }
    std::fflush(in.file);
    std::rewind(in.file);
    Answered answered;
    {
        const std::int64_t before = g_held;
        cli::Output out(outFile.fd());
        cli::ListAnswers list(cli::QueryKind::Plate, cli::Format::Json, answers, out);
        list.readAll(in.fd());
        out.flush();
        answered.held = g_held - before;
    }
    answered.lines = lines(outFile.all());
    return answered;
}

// The made tail: what follows the query's JSON string (inside a JSON string every quote is
// escaped, so the first bare ,"kind": is the tail's), with its newline.
std::size_t tailSize(const std::string &line)
{
    const std::size_t at = line.find(",\"kind\":");
    return at == std::string::npos ? 0 : line.size() + 1 - at;
}

std::string field(const std::string &line, std::string_view key)
{
    std::string start = "\"";
    start.append(key).append("\":\"");
    const std::size_t at = line.find(start);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + start.size();
    return line.substr(from, line.find('"', from) - from);
}

TEST(FactsWriter, DroppedTailsStayWithinTheirBoundAndAreMadeAgainAlike)
{
    cli::Answers answers;
    // Every abbreviation, then any ASCII character but a separator, a line's end or the CR a
    // list line may end with, then what makes each problem: as many kinds of tail as a list
    // can ask for.
    const std::vector<std::string> suffixes = {"1", "12345678", "1234O", "ABCDE", "1234港", "12#45"};
    std::vector<std::vector<std::string>> byProvince;
    for (const std::u16string_view province : lookup::PlateTable::provinces()) {
        std::string abbreviation;
        const char16_t c = province.front();
        abbreviation += char(0xE0 | (c >> 12));
        abbreviation += char(0x80 | ((c >> 6) & 0x3F));
        abbreviation += char(0x80 | (c & 0x3F));
        std::vector<std::string> queries;
        for (int letter = 1; letter < 0x80; ++letter) {
            if (letter == ' ' || letter == '-' || letter == '.' || letter == '\n' || letter == '\r')
                continue;
            for (const std::string &suffix : suffixes) {
                std::string q = abbreviation;
                q.append(1, char(letter)).append(suffix);
                lookup::PlateFolder folder;
                folder.addUtf8(q);
                if (!folder.read().valid())
                    queries.push_back(q);
            }
        }
        byProvince.push_back(std::move(queries));
    }
    // Every answer once, so that the lookups' own memo is made before anything is counted.
    for (const auto &queries : byProvince)
        answer(answers, queries);

    // The reference: one writer for each province, whose tails stay far below the bound, so
    // none is ever dropped. Its answers give each kind of tail once (the first query with that
    // problem, province and letter) and the room the writer takes for each byte it keeps.
    std::map<std::string, std::string> expected; // by query
    std::vector<std::string> all;                // each kind of tail once
    std::set<std::tuple<std::string, std::string, char>> kinds;
    std::int64_t tailBytes = 0, maxTail = 0, referenceHeld = 0;
    // A writer's table of kept tails (and the output's buffer), by one that made one tail.
    const std::int64_t table = answer(answers, {byProvince[0][0]}).held;
    for (std::size_t p = 0; p < byProvince.size(); ++p) {
        const auto &queries = byProvince[p];
        const Answered answered = answer(answers, queries);
        const std::vector<std::string> &got = answered.lines;
        ASSERT_EQ(got.size(), queries.size());
        std::int64_t made = 0;
        for (std::size_t i = 0; i < queries.size(); ++i) {
            expected[queries[i]] = got[i];
            const std::string problem = field(got[i], "problem");
            ASSERT_FALSE(problem.empty()) << got[i];
            const char letter = queries[i][3];
            if (kinds.emplace(problem, queries[i].substr(0, 3), letter).second) {
                all.push_back(queries[i]);
                made += std::int64_t(tailSize(got[i]));
                maxTail = std::max(maxTail, std::int64_t(tailSize(got[i])));
            }
        }
        ASSERT_LT(made, kTailBytesLimit / 4);
        tailBytes += made;
        referenceHeld += answered.held - table;
    }
    // Well over the bound and its margin below, or a writer that never drops a tail would pass.
    ASSERT_GT(tailBytes, kTailBytesLimit * 5 / 4);
    const double roomPerByte = double(referenceHeld) / double(tailBytes);

    // One writer for all of them, three times over in three orders.
    std::vector<std::string> list = all;
    list.insert(list.end(), all.rbegin(), all.rend());
    for (std::size_t start = 0; start < 7; ++start) {
        for (std::size_t i = start; i < all.size(); i += 7)
            list.push_back(all[i]);
    }
    const Answered answered = answer(answers, list);
    const std::vector<std::string> &got = answered.lines;
    const std::int64_t held = answered.held;

    // A tail made empty, or made for another query, shows at the first answer after a drop.
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < std::min(list.size(), got.size()); ++i) {
        if (got[i] != expected[list[i]] && ++wrong <= 3)
            ADD_FAILURE() << "answer " << i << " of " << list.size() << ": " << got[i] << "\nnot "
                          << expected[list[i]];
    }
    EXPECT_EQ(wrong, 0u);
    ASSERT_EQ(got.size(), list.size());
    // Read by a person: one query of the last round, long after the first drop.
    const auto at = std::find(list.rbegin(), list.rend(), "粤B1");
    ASSERT_NE(at, list.rend());
    const std::size_t last = std::size_t(list.rend() - at) - 1;
    EXPECT_GT(last, all.size() * 2);
    EXPECT_EQ(got[last], "{\"query\":\"粤B1\",\"kind\":null,\"valid\":false,\"problem\":\"too-short\","
                         "\"province\":\"粤\",\"provinceName\":\"广东省\","
                         "\"lines\":[\"粤B广东省（粤）深圳市\"],\"size\":null,\"electric\":null}");

    // At most the bound's worth of tails (and the one that passed it) are held, each with the
    // room the reference writers took for theirs, and a tenth more for the chance of which.
    const double bound = double(table) + 1.1 * roomPerByte * double(kTailBytesLimit + maxTail);
    EXPECT_LE(double(held), bound) << "of " << tailBytes << " bytes of tails, " << roomPerByte
                                   << " bytes held for each when all are kept";
}

} // namespace
