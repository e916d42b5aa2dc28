#pragma once

// The exit status: every query matched, some matched nothing, or something could not be
// answered at all (a usage error, a text that is not a plate, unreadable input).
namespace cli {

enum class Status { AllMatched = 0, SomeUnmatched = 1, Failed = 2 };

// The worse of two outcomes.
constexpr Status worse(Status a, Status b) noexcept
{
    return a > b ? a : b;
}

} // namespace cli
