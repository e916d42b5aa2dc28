#pragma once

// The interface's codes for the lookups' enums, pair by pair: the interface's numbers are fixed
// (tavelnor.h), whatever order the lookups keep theirs in.
#include "tavelnor.h"

#include "PlateKinds.h"
#include "PlateReport.h"
#include "PlateTyping.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <optional>

namespace capi {

template <typename Code, typename Value> struct CodePair
{
    Code code;
    Value value;
};

inline constexpr CodePair<tavelnor_kind, lookup::PlateKind> kKinds[] = {
    {TAVELNOR_KIND_ORDINARY, lookup::PlateKind::Ordinary},
    {TAVELNOR_KIND_NEW_ENERGY, lookup::PlateKind::NewEnergy},
    {TAVELNOR_KIND_COACH, lookup::PlateKind::Coach},
    {TAVELNOR_KIND_TRAILER, lookup::PlateKind::Trailer},
    {TAVELNOR_KIND_POLICE, lookup::PlateKind::Police},
    {TAVELNOR_KIND_TEMPORARY, lookup::PlateKind::Temporary},
    {TAVELNOR_KIND_HK_MACAU, lookup::PlateKind::HkMacau},
    {TAVELNOR_KIND_CONSULATE, lookup::PlateKind::Consulate},
    {TAVELNOR_KIND_EMBASSY, lookup::PlateKind::Embassy},
    {TAVELNOR_KIND_EMERGENCY, lookup::PlateKind::Emergency},
    {TAVELNOR_KIND_ARMED_POLICE, lookup::PlateKind::ArmedPolice},
    {TAVELNOR_KIND_CIVIL_AVIATION, lookup::PlateKind::CivilAviation},
    {TAVELNOR_KIND_MILITARY, lookup::PlateKind::Military},
};
// A kind the lookups gain needs its code here, appended to tavelnor.h's list.
static_assert(std::size(kKinds) == lookup::kPlateKinds);

inline constexpr CodePair<tavelnor_problem, lookup::PlateProblem> kProblems[] = {
    {TAVELNOR_PROBLEM_NONE, lookup::PlateProblem::None},
    {TAVELNOR_PROBLEM_NOT_A_PLATE, lookup::PlateProblem::NotAPlate},
    {TAVELNOR_PROBLEM_TOO_SHORT, lookup::PlateProblem::TooShort},
    {TAVELNOR_PROBLEM_TOO_LONG, lookup::PlateProblem::TooLong},
    {TAVELNOR_PROBLEM_LETTER_O_OR_I, lookup::PlateProblem::LetterOOrI},
    {TAVELNOR_PROBLEM_TOO_MANY_LETTERS, lookup::PlateProblem::TooManyLetters},
    {TAVELNOR_PROBLEM_HK_MACAU_OUTSIDE_YUE_Z, lookup::PlateProblem::HkMacauOutsideYueZ},
    {TAVELNOR_PROBLEM_UNKNOWN_SHAPE, lookup::PlateProblem::UnknownShape},
    {TAVELNOR_PROBLEM_NOT_UTF8, lookup::PlateProblem::NotUtf8},
};
static_assert(std::size(kProblems) == lookup::kPlateProblems);

inline constexpr CodePair<tavelnor_region, lookup::PlateRegion> kRegions[] = {
    {TAVELNOR_REGION_NONE, lookup::PlateRegion::None},
    {TAVELNOR_REGION_OFFICE, lookup::PlateRegion::Office},
    {TAVELNOR_REGION_PROVINCE, lookup::PlateRegion::Province},
};

inline constexpr CodePair<tavelnor_size, lookup::ReportSize> kSizes[] = {
    {TAVELNOR_SIZE_NONE, lookup::ReportSize::None},
    {TAVELNOR_SIZE_SMALL, lookup::ReportSize::Small},
    {TAVELNOR_SIZE_LARGE, lookup::ReportSize::Large},
};

inline constexpr CodePair<tavelnor_state, lookup::TypingState> kStates[] = {
    {TAVELNOR_STATE_WHOLE, lookup::TypingState::Whole},
    {TAVELNOR_STATE_PARTIAL, lookup::TypingState::Partial},
    {TAVELNOR_STATE_IMPOSSIBLE, lookup::TypingState::Impossible},
};

template <typename Code, typename Value, std::size_t N>
constexpr Code codeOf(const CodePair<Code, Value> (&pairs)[N], Value value, Code none)
{
    for (const auto &pair : pairs) {
        if (pair.value == value)
            return pair.code;
    }
    return none;
}

// The number a caller passed for a code. A C caller may pass any int; in C++ an enum holding a
// number outside its enumerators' range may not even be read, so its bytes are read instead.
template <typename Code> int numberOf(const Code &code) noexcept
{
    static_assert(sizeof(Code) == sizeof(int));
    int number;
    std::memcpy(&number, &code, sizeof number);
    return number;
}

template <typename Code, typename Value, std::size_t N>
constexpr std::optional<Value> valueOf(const CodePair<Code, Value> (&pairs)[N], int number)
{
    for (const auto &pair : pairs) {
        if (pair.code == number)
            return pair.value;
    }
    return std::nullopt;
}

} // namespace capi
