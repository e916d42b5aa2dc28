#pragma once

// --find: every plate inside the text of files (or standard input), one row or JSON object
// per plate with the file, line and column it stands at, written as soon as it is found.
#include "Answers.h"
#include "Output.h"
#include "PlateFacts.h"
#include "Status.h"

#include <string_view>
#include <vector>

namespace cli {

struct FindOptions
{
    Format format = Format::Lines; // Lines and Kind give rows, Json objects
    bool fileColumn = false;       // rows begin with the file's name (more than one file)
    bool fileKey = false;          // objects have a "file" key (files were named)
};

// Reads each file ("-": standard input) to its end and writes the plates in it. A file that
// cannot be read, and lines that are not UTF-8 (at most kMostMessages messages a file, then
// their count), are told on standard error. Failed when any was; otherwise AllMatched when
// a plate was found and SomeUnmatched when none was.
Status findPlates(const std::vector<std::string_view> &files, const FindOptions &options, Answers &answers,
                  Output &out);

inline constexpr int kMostMessages = 10;

} // namespace cli
