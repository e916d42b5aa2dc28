// tavelnor_read_plate and tavelnor_describe_plate: a text read as a whole plate.
#include "Reading.h"

#include "Boundary.h"
#include "Codes.h"
#include "Query.h"

namespace capi {

tavelnor_plate plateOf(const lookup::PlateReport &report, const Texts &texts)
{
    const lookup::PlateReading &r = report.reading;
    const std::optional<bool> electric = lookup::reportElectric(r);
    const LineSet lines = texts.reportLines(report);
    tavelnor_plate plate{};
    plate.kind = r.valid() ? codeOf(kKinds, r.kind, TAVELNOR_KIND_NONE) : TAVELNOR_KIND_NONE;
    plate.problem = codeOf(kProblems, r.problem, TAVELNOR_PROBLEM_NONE);
    plate.province = tavelnor_province(report.province + 1); // in the table's order, none first
    plate.region = r.valid() ? codeOf(kRegions, r.region, TAVELNOR_REGION_NONE) : TAVELNOR_REGION_NONE;
    plate.size = codeOf(kSizes, lookup::reportSize(r), TAVELNOR_SIZE_NONE);
    plate.valid = r.valid();
    plate.electric = electric ? int(*electric) : -1;
    plate.office = r.valid() && r.region == lookup::PlateRegion::Office ? char(r.office) : '\0';
    plate.lines = lines.lines;
    plate.line_count = lines.count;
    return plate;
}

} // namespace capi

using namespace capi;

extern "C" {

int tavelnor_read_plate(const char *text, size_t length, tavelnor_plate *plate)
{
    return int(guarded([&]() -> std::ptrdiff_t {
        tavelnor_plate &out = required(plate);
        const Query query(callerText(text, length));
        out = plateOf(query.report(), Texts::get());
        return 0;
    }));
}

ptrdiff_t tavelnor_describe_plate(const char *text, size_t length, char *buffer, size_t size)
{
    return guarded([&] {
        const Query query(callerText(text, length));
        return textOut(Texts::get().kindLine(query.text().reading).lines[0], buffer, size);
    });
}

} // extern "C"
