#pragma once

// A report's region lines in UTF-8, for the columns: made once in the process for each query
// they answer, and read from any thread (a column is read on several). The queries kept are
// those of LinesCache.h: a province's own lines, its plate query with an ASCII letter, and with
// any other letter a bounded number.
#include "PlateReport.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavelnor {

struct LinesBlock
{
    std::string bytes;              // the lines one after another
    std::vector<std::int32_t> ends; // where each ends in `bytes`
    // Each as a utf8_view of tableText() (its buffer 0), 16 bytes apiece.
    std::vector<std::array<char, 16>> views;
};

// The lines of a report; the block lives as long as the process.
const LinesBlock &linesBlock(const lookup::PlateReport &report);

// Every line of the table in UTF-8, one after another, for as long as the process lives.
std::string_view tableText();

} // namespace tavelnor
