#pragma once

// --json's facts of a text in the interface's struct.
#include "Texts.h"
#include "tavelnor.h"

#include "PlateReport.h"

namespace capi {

tavelnor_plate plateOf(const lookup::PlateReport &report, const Texts &texts);

} // namespace capi
