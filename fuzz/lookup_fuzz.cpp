// libFuzzer target for both lookups. Every answer is checked against a plain rewrite kept
// here on purpose (find/erase and copies, nothing shared with the library), so a fault in
// how the library forms the search text or scans the table shows up as a crash.
//
// Input: byte 0 picks where the province ends; the remaining bytes, taken in pairs
// (little-endian), are UTF-16 code units, so NUL, lone surrogates and anything else can
// occur. An odd last byte is ignored. The plate query gets province and letters, the place
// query gets all the code units.
#include "Lookups.h"
#include "PlateTable.h"
#include "PlainRewrite.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lookup::PlateTable;
using plain::expectedPlaceSearch;
using plain::expectedPlateSearch;
using plain::printUnits;
using plain::upperTable;

bool lineContains(std::size_t i, const std::u16string &search)
{
    return upperTable()[i].find(search) != std::u16string::npos;
}

constexpr std::size_t kNone = std::size_t(-1); // no particular result line to blame

struct Query
{
    bool plate;
    std::u16string_view first;   // province, or the place text
    std::u16string_view letters; // plate queries only
};

[[noreturn]] void fail(const Query &q, const std::u16string &search, const char *what, std::size_t resultLine)
{
    std::fprintf(stderr, "\nlookup_fuzz: %s query: %s", q.plate ? "plate" : "place", what);
    if (resultLine != kNone)
        std::fprintf(stderr, " (result line %zu)", resultLine);
    std::fprintf(stderr, "\n");
    printUnits(q.plate ? "province" : "text", q.first);
    if (q.plate)
        printUnits("letters", q.letters);
    printUnits("search text", search);
    std::abort();
}

void check(const Query &q, const std::u16string &search, const std::u16string &librarySearch,
           const std::vector<std::u16string_view> &result)
{
    if (librarySearch != search)
        fail(q, search, "the library formed a different search text", kNone);
    if (result.empty())
        fail(q, search, "empty result", kNone);

    std::vector<std::size_t> expected;
    if (!search.empty()) {
        for (std::size_t i = 0; i < PlateTable::lineCount(); ++i) {
            if (lineContains(i, search))
                expected.push_back(i);
        }
    }

    if (expected.empty()) {
        if (result.size() != 1 || result.front() != lookup::NoResultText)
            fail(q, search,
                 "no line contains the search text, yet the result is not the no-result line alone", kNone);
        return;
    }

    // Each result line must be a table line after the previous one's; taking the first such
    // line keeps this right even if the table ever held two equal lines.
    std::vector<std::size_t> found;
    std::size_t next = 0;
    for (std::size_t r = 0; r < result.size(); ++r) {
        std::size_t i = next;
        while (i < PlateTable::lineCount() && PlateTable::line(i) != result[r])
            ++i;
        if (i == PlateTable::lineCount())
            fail(q, search, "not a table line, or out of table order", r);
        if (!lineContains(i, search))
            fail(q, search, "the line does not contain the search text", r);
        found.push_back(i);
        next = i + 1;
    }
    if (found != expected)
        fail(q, search, "a table line that contains the search text is missing", kNone);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::u16string units;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const std::size_t split = size == 0 ? 0 : data[0] % (units.size() + 1);
    const std::u16string_view all = units;
    const std::u16string_view province = all.substr(0, split);
    const std::u16string_view letters = all.substr(split);

    const Query plate{true, province, letters};
    check(plate, expectedPlateSearch(province, letters), lookup::plateSearchText(province, letters),
          lookup::LookupByPlate(province, letters));

    const Query place{false, all, {}};
    check(place, expectedPlaceSearch(all), lookup::placeSearchText(all), lookup::LookupByPlace(all));
    return 0;
}
