// tavelnor_lookup_plate and tavelnor_lookup_place: the default form's lines and --place's.
#include "Boundary.h"
#include "Query.h"

#include "PlateText.h"

#include <optional>

using namespace capi;

extern "C" {

ptrdiff_t tavelnor_lookup_plate(const char *text, size_t length, const char **lines, size_t capacity)
{
    return guarded([&]() -> std::ptrdiff_t {
        requireRoom(lines, capacity);
        const Query query(callerText(text, length));
        const Texts &texts = Texts::get();
        // As lookup::plateAnswer answers, with the constant copies of its lines.
        const lookup::QueryText &q = query.text();
        if (!query.utf8())
            return TAVELNOR_NO_PLATE;
        if (lookup::answeredByKind(q.reading))
            return linesOut(texts.kindLine(q.reading), lines, capacity);
        if (q.tooLong)
            return TAVELNOR_NO_PLATE;
        const std::optional<LineSet> answer = lookup::answerPlateText(
            q.text, [&texts](std::size_t province) { return texts.own(province); },
            [&texts](const lookup::PlateQuery &plate) { return texts.plate(plate.province, plate.letter); });
        return answer ? linesOut(*answer, lines, capacity) : TAVELNOR_NO_PLATE;
    });
}

ptrdiff_t tavelnor_lookup_place(const char *text, size_t length, const char **lines, size_t capacity)
{
    return guarded([&]() -> std::ptrdiff_t {
        requireRoom(lines, capacity);
        const Query query(callerText(text, length));
        if (!query.utf8() || query.text().tooLong)
            return 0;
        const Texts &texts = Texts::get();
        const auto found = lookup::placeAnswer(query.text().text);
        for (std::size_t i = 0; i < found.size() && i < capacity; ++i)
            lines[i] = texts.line(found[i]);
        return std::ptrdiff_t(found.size());
    });
}

} // extern "C"
