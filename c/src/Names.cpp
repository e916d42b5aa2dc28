// The names of the interface's codes, and the release.
#include "Boundary.h"
#include "Codes.h"

#include "PlateTable.h"
#include "tavelnor_config.h"

using namespace capi;

namespace {

// The province's index in the table, if the number names one.
std::optional<std::size_t> provinceIndex(int number)
{
    if (number < 1 || std::size_t(number) > lookup::PlateTable::kProvinceCount)
        return std::nullopt;
    return std::size_t(number) - 1;
}

} // namespace

extern "C" {

const char *tavelnor_kind_code(tavelnor_kind kind)
{
    const int number = numberOf(kind);
    return guardedText([number]() -> const char * {
        const auto value = valueOf(kKinds, number);
        return value ? Texts::get().kindCode(*value) : nullptr;
    });
}

const char *tavelnor_problem_code(tavelnor_problem problem)
{
    const int number = numberOf(problem);
    return guardedText([number]() -> const char * {
        const auto value = valueOf(kProblems, number);
        return value && *value != lookup::PlateProblem::None ? Texts::get().problemCode(*value) : nullptr;
    });
}

const char *tavelnor_size_code(tavelnor_size size)
{
    const int number = numberOf(size);
    return guardedText([number]() -> const char * {
        const auto value = valueOf(kSizes, number);
        return value && *value != lookup::ReportSize::None ? Texts::get().sizeCode(*value) : nullptr;
    });
}

const char *tavelnor_state_code(tavelnor_state state)
{
    // The JavaScript package's names.
    switch (numberOf(state)) {
    case TAVELNOR_STATE_WHOLE:
        return "whole";
    case TAVELNOR_STATE_PARTIAL:
        return "partial";
    case TAVELNOR_STATE_IMPOSSIBLE:
        return "impossible";
    default:
        return nullptr;
    }
}

const char *tavelnor_province_abbreviation(tavelnor_province province)
{
    const auto index = provinceIndex(numberOf(province));
    return guardedText(
        [index]() -> const char * { return index ? Texts::get().abbreviation(*index) : nullptr; });
}

const char *tavelnor_province_name(tavelnor_province province)
{
    const auto index = provinceIndex(numberOf(province));
    return guardedText(
        [index]() -> const char * { return index ? Texts::get().provinceName(*index) : nullptr; });
}

const char *tavelnor_result_name(ptrdiff_t result)
{
    switch (result) {
    case TAVELNOR_NO_PLATE:
        return "no-plate";
    case TAVELNOR_ERROR_ARGUMENT:
        return "argument";
    case TAVELNOR_ERROR_NO_MEMORY:
        return "no-memory";
    case TAVELNOR_ERROR_INTERNAL:
        return "internal";
    default:
        return nullptr;
    }
}

const char *tavelnor_version(void)
{
    return TAVELNOR_RELEASE;
}

} // extern "C"
