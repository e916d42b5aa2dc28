// tavelnor_find_plates: every plate inside a text, handed to the caller as it is found.
#include "Boundary.h"
#include "Reading.h"
#include "Utf8.h"

#include "PlateFinder.h"

#include <algorithm>
#include <string>

using namespace capi;

extern "C" {

ptrdiff_t tavelnor_find_plates(const char *text, size_t length, tavelnor_found_callback callback,
                               void *context)
{
    return guarded([&]() -> std::ptrdiff_t {
        const std::string_view bytes = callerText(text, length);
        if (!callback)
            throw BadArgument();
        const Texts &texts = Texts::get();
        std::ptrdiff_t handed = 0;
        bool stopped = false;
        std::string folded;
        lookup::PlateFinder finder([&](const lookup::FoundPlate &plate) {
            if (stopped)
                return;
            folded.clear();
            appendUtf8(plate.folded, folded);
            tavelnor_found found{};
            found.start = std::size_t(plate.start.bytes);
            found.end = std::size_t(plate.end.bytes);
            found.plate = folded.c_str();
            found.plate_length = folded.size();
            found.reading = plateOf(lookup::plateReport({plate.reading, {}, false}), texts);
            ++handed;
            stopped = callback(&found, context) != 0;
        });
        // In pieces, so that a caller who stops early does not wait for the rest of a long text.
        constexpr std::size_t kPiece = std::size_t(1) << 16;
        for (std::size_t at = 0; at < bytes.size() && !stopped; at += kPiece)
            finder.addUtf8(bytes.substr(at, std::min(kPiece, bytes.size() - at)));
        if (!stopped)
            finder.finish();
        return handed;
    });
}

} // extern "C"
