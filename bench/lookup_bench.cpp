// Cost of one query, each measured next to two references in the same run:
//   library - lookup::LookupByPlate / lookup::LookupByPlace: the scan (lookup::scanLines)
//             that the window runs over its carrier, collecting the matches;
//   naive   - the obvious way: an upper-cased copy of every line, std::u16string::find,
//             copies of the matches;
//   bound   - what no scan can beat by much: one std::u16string_view::find pass, counting
//             every occurrence, over the table folded and joined once beforehand.
// All three form the search text with the library's own functions, so the difference is
// the scan and the result alone. After the run a table gives library/bound and naive/bound.
#include "Lookups.h"
#include "PlateTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Kind { Plate, Place };

struct Query
{
    const char *name; // ASCII, so the console columns stay aligned
    Kind kind;
    std::u16string input; // province, or the place text
    std::u16string letters;
};

std::u16string repeated(std::u16string_view piece, std::size_t times)
{
    std::u16string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

const std::vector<Query> &queries()
{
    static const std::vector<Query> all = {
        // What people type.
        {"plate/yue_b", Kind::Plate, u"粤", u"b"},
        {"plate/jing_A", Kind::Plate, u"京", u"A"},
        {"place/beijing", Kind::Place, u"北京", {}},
        {"place/sichuansheng", Kind::Place, u"四川省", {}},
        // A letter the province does not have: nothing matches, so every line is read to
        // its end - the longest scan a typical query can make.
        {"plate/jing_Z_none", Kind::Plate, u"京", u"Z"},
        // Most result lines: "（" is in 381 of 395 lines (a cleared province box and one
        // typed character), so the cost is dominated by copying the result out.
        {"plate/fullwidth_paren", Kind::Plate, {}, u"（"},
        // The place box strips 省, 市 and the parentheses, so its commonest character is
        // 州 (80 lines); "A" is the commonest letter (32 lines).
        {"place/zhou", Kind::Place, u"州", {}},
        {"place/A", Kind::Place, u"A", {}},
        // Pastes of 100,000 characters. A long search text can match no line, so these
        // time the search text itself: the letters box upper-cases all of it, and the
        // place box runs its five removal passes over it.
        {"plate/jing_100k_a", Kind::Plate, u"京", repeated(u"a", 100000)},
        {"place/100k_beijing", Kind::Place, repeated(u"北京", 50000), {}},
        // The costliest paste: every removal pass has work to do, and what is left ("A")
        // is short enough that the whole table is still scanned and 32 lines returned.
        {"place/100k_shi_then_A", Kind::Place, repeated(u"市", 99999) + u"A", {}},
    };
    return all;
}

std::u16string searchText(const Query &q, std::u16string_view input)
{
    return q.kind == Kind::Plate ? lookup::plateSearchText(input, q.letters) : lookup::placeSearchText(input);
}

std::vector<std::u16string_view> libraryLookup(const Query &q, std::u16string_view input)
{
    return q.kind == Kind::Plate ? lookup::LookupByPlate(input, q.letters) : lookup::LookupByPlace(input);
}

std::vector<std::u16string> naiveLookup(const Query &q, std::u16string_view input)
{
    const std::u16string search = searchText(q, input);
    std::vector<std::u16string> result;
    if (!search.empty()) {
        for (lookup::PlateLine line : lookup::PlateTable::lines()) {
            const std::u16string upper = lookup::upperAscii(line);
            if (upper.find(search) != std::u16string::npos)
                result.emplace_back(line);
        }
    }
    if (result.empty())
        result.emplace_back(lookup::NoResultText);
    return result;
}

// Every line upper-cased, joined with '\n', which is in no line and in none of the queries here.
const std::u16string &joinedTable()
{
    static const std::u16string joined = [] {
        std::u16string out;
        for (lookup::PlateLine line : lookup::PlateTable::lines()) {
            out += lookup::upperAscii(line);
            out += u'\n';
        }
        return out;
    }();
    return joined;
}

std::size_t boundCount(const Query &q, std::u16string_view input, std::u16string_view joined)
{
    const std::u16string search = searchText(q, input);
    std::size_t count = 0;
    if (search.empty())
        return count;
    for (auto pos = joined.find(search); pos != std::u16string_view::npos; pos = joined.find(search, pos + 1))
        ++count;
    return count;
}

template <typename Lines> std::size_t matchedLines(const Lines &result)
{
    return result.size() == 1 && result.front() == lookup::NoResultText ? 0 : result.size();
}

// The references are only worth comparing with if they find what the library finds.
void checkReferencesAgree()
{
    for (const Query &q : queries()) {
        const auto library = libraryLookup(q, q.input);
        const auto naive = naiveLookup(q, q.input);
        const bool sameAsNaive = std::equal(library.begin(), library.end(), naive.begin(), naive.end());
        const bool boundAgrees = (boundCount(q, q.input, joinedTable()) > 0) == (matchedLines(library) > 0);
        if (!sameAsNaive || !boundAgrees) {
            std::fprintf(stderr, "%s: the %s reference disagrees with the library\n", q.name,
                         sameAsNaive ? "bound" : "naive");
            std::abort();
        }
    }
}

// The input is passed through DoNotOptimize each time round so that nothing derived from
// it (such as the search text) can be hoisted out of the timed loop.
void registerAll()
{
    for (const Query &q : queries()) {
        const std::string name = q.name;
        benchmark::RegisterBenchmark((name + "/library").c_str(), [&q](benchmark::State &state) {
            for (auto _ : state) {
                std::u16string_view input = q.input;
                benchmark::DoNotOptimize(input);
                auto result = libraryLookup(q, input);
                benchmark::DoNotOptimize(result);
                benchmark::ClobberMemory();
            }
        });
        benchmark::RegisterBenchmark((name + "/naive").c_str(), [&q](benchmark::State &state) {
            for (auto _ : state) {
                std::u16string_view input = q.input;
                benchmark::DoNotOptimize(input);
                auto result = naiveLookup(q, input);
                benchmark::DoNotOptimize(result);
                benchmark::ClobberMemory();
            }
        });
        benchmark::RegisterBenchmark((name + "/bound").c_str(), [&q](benchmark::State &state) {
            const std::u16string_view joined = joinedTable();
            for (auto _ : state) {
                std::u16string_view input = q.input;
                benchmark::DoNotOptimize(input);
                std::size_t count = boundCount(q, input, joined);
                benchmark::DoNotOptimize(count);
                benchmark::ClobberMemory();
            }
        });
    }
}

// Prints as usual and keeps each benchmark's time per query in ns: the median when
// repetitions were asked for, the single run otherwise.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    CollectingReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const double ns =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            const std::string &name = run.run_name.function_name;
            if (median || !medians_.contains(name))
                nsPerQuery_[name] = ns;
            if (median)
                medians_.insert(name);
        }
    }

    const double *find(const std::string &name) const
    {
        const auto it = nsPerQuery_.find(name);
        return it == nsPerQuery_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, double> nsPerQuery_;
    std::set<std::string> medians_;
};

void printRatios(const CollectingReporter &reporter)
{
    std::printf("\n%-24s %5s %12s %12s %12s %10s %12s\n", "query", "lines", "library ns", "naive ns",
                "bound ns", "lib/bound", "naive/bound");
    for (const Query &q : queries()) {
        const std::string name = q.name;
        const double *library = reporter.find(name + "/library");
        const double *naive = reporter.find(name + "/naive");
        const double *bound = reporter.find(name + "/bound");
        if (!library && !naive && !bound)
            continue; // filtered out
        std::printf("%-24s %5zu", q.name, matchedLines(libraryLookup(q, q.input)));
        for (const double *ns : {library, naive, bound}) {
            if (ns)
                std::printf(" %12.0f", *ns);
            else
                std::printf(" %12s", "-");
        }
        const auto printRatio = [bound](const double *ns, int width) {
            if (ns && bound && *bound > 0)
                std::printf(" %*.2f", width, *ns / *bound);
            else
                std::printf(" %*s", width, "-");
        };
        printRatio(library, 10);
        printRatio(naive, 12);
        if (library && bound && *bound > 0 && *library / *bound > 1.5)
            std::printf("  library over 1.5x bound");
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    checkReferencesAgree();
    registerAll();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
