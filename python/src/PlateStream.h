#pragma once

// read_plates' and find_plates_in's answer: an Arrow stream of struct chunks, made one chunk at
// a time as the consumer asks for it, so that what is held beyond the chunks handed over stays
// small however long the column.
//
// read_plates: a row for each row of the column, with read_plate's fields: query (utf8), kind,
// valid (bool), problem, province, province_name, lines (list<utf8>), size, electric (bool). A
// null gives a row of nulls (the rows of a record batch, which consumers read the stream as,
// cannot be null themselves). Bytes that are not UTF-8 are read as the command line reads such a
// line: problem not-utf-8, nothing else; the query shows each ill-formed sequence as U+FFFD.
// find_plates_in: a row for each plate found: row (int64, the column's row), index and length
// (int64, in characters), plate (utf8, folded), then the reading's fields, with query the plate
// as it stands in the text.
//
// kind, problem, province, province_name and size are dictionary<int8, utf8> over fixed
// dictionaries (the same indices in every chunk), or plain utf8 where asked.
#include "ArrowC.h"
#include "ColumnSources.h"
#include "PlateChunk.h"

#include <memory>

namespace tavelnor {

// The stream's schema alone (for __arrow_c_schema__).
void exportPlateSchema(const StreamOptions &options, ArrowSchema *out);

// A stream over the source, which it takes over; it releases it when it is released.
void exportPlateStream(const StreamOptions &options, std::unique_ptr<ColumnSource> source,
                       ArrowArrayStream *out);

} // namespace tavelnor
