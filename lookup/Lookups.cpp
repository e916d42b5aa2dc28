#include "Lookups.h"

#include "PlateTable.h"

#include <algorithm>

namespace lookup {

namespace {

// Removes every `what` from `text` in place, left to right without overlap. Positions are
// those of the text as it was before this pass, so a removal never creates a new match
// that this same pass would then remove.
void removeAll(std::u16string &text, std::u16string_view what)
{
    if (what.size() == 1) {
        std::erase(text, what[0]);
        return;
    }
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size();) {
        if (std::u16string_view(text).substr(in, what.size()) == what) {
            in += what.size();
        } else {
            text[out++] = text[in++];
        }
    }
    text.resize(out);
}

void upperInPlace(std::u16string &text)
{
    // std::transform rather than the ranges form: emscripten's libc++ (the web page) lacks it.
    std::transform(text.begin(), text.end(), text.begin(), [](char16_t c) { return upperAscii(c); });
}

std::vector<std::u16string_view> collect(std::u16string_view search)
{
    std::vector<std::u16string_view> result;
    scanLines(search, PlateTable::lines(), [&](PlateLine line) { result.push_back(line); });
    if (result.empty())
        result.push_back(NoResultText);
    return result;
}

} // namespace

std::u16string upperAscii(std::u16string_view text)
{
    std::u16string out(text);
    upperInPlace(out);
    return out;
}

std::u16string plateSearchText(std::u16string_view province, std::u16string_view letters)
{
    std::u16string search;
    search.reserve(province.size() + letters.size());
    search.append(province).append(letters);
    upperInPlace(search);
    return search;
}

std::u16string placeSearchText(std::u16string_view text)
{
    std::u16string search(text);
    for (std::u16string_view word : {u"省", u"地区", u"市", u"（", u"）"})
        removeAll(search, word);
    upperInPlace(search);
    return search;
}

std::vector<std::u16string_view> LookupByPlate(std::u16string_view province, std::u16string_view letters)
{
    return collect(plateSearchText(province, letters));
}

std::vector<std::u16string_view> LookupByPlace(std::u16string_view text)
{
    return collect(placeSearchText(text));
}

} // namespace lookup
