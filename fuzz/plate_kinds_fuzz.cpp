// libFuzzer target for the whole-plate reader (lookup::readPlate): its kind for every input is
// checked against a reference written apart from it. The reference folds the text with its
// own code (code points, its own tables of full-width forms and separators), writes every
// shape as a regular expression over the folded text's UTF-8, and must find exactly the kind
// the reader finds, or none; no text may fit two shapes.
//
// Input: the bytes, read twice: as UTF-8 when they are well-formed, and in pairs as UTF-16
// code units (lone surrogates included). The bytes also go straight into the folder as UTF-8,
// which must take exactly the well-formed ones and read them as the UTF-16 path does.
#include "PlainRewrite.h"
#include "PlateShapes.h"
#include "PlateKinds.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using shapes::codePoints;
using shapes::fold;
using shapes::Pattern;
using shapes::patterns;
using shapes::ReferenceKind;
using shapes::utf8;

std::optional<ReferenceKind> referenceKind(const std::u32string &text, std::string_view bytes,
                                           std::u16string_view units)
{
    const std::u32string folded = fold(text);
    // Every shape is 7 or 8 characters: a longer text needs no expression, and the
    // expressions never see a long input.
    if (folded.size() > 8)
        return std::nullopt;
    const std::string subject = utf8(folded);
    std::optional<ReferenceKind> found;
    for (const Pattern &p : patterns()) {
        if (!std::regex_match(subject, p.re))
            continue;
        if (found)
            plain::failOn("plate_kinds_fuzz", "the text fits two shapes", bytes, units);
        found = p.kind;
    }
    return found;
}

void check(std::u16string_view units, std::string_view bytes)
{
    const auto expected = referenceKind(codePoints(units), bytes, units);
    const auto reading = lookup::readPlate(units);
    if (reading.valid() != expected.has_value())
        plain::failOn("plate_kinds_fuzz", expected ? "the reader finds no plate" : "the reader finds a plate",
                      bytes, units);
    if (!expected)
        return;
    if (reading.kind != expected->kind)
        plain::failOn("plate_kinds_fuzz", "the reader finds another kind", bytes, units);
    if (reading.kind == lookup::PlateKind::NewEnergy &&
        (reading.large != expected->large || reading.electric != expected->electric))
        plain::failOn("plate_kinds_fuzz", "the new-energy plate's size or power differs", bytes, units);
}

std::u16string readFolded(std::u16string_view text)
{
    lookup::PlateFolder folder;
    folder.add(text);
    return std::u16string(folder.folded());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto text = plain::decodeUtf8(bytes);
    if (text)
        check(*text, bytes);
    // The command line reads its lists' UTF-8 straight into the folder: it must take exactly
    // the bytes the reference's decoder takes, and read them as the text they decode to.
    lookup::PlateFolder folder;
    if (folder.addUtf8(bytes) != text.has_value())
        plain::failOn("plate_kinds_fuzz",
                      text ? "the UTF-8 reader refuses well-formed bytes"
                           : "the UTF-8 reader takes malformed bytes",
                      bytes, {});
    if (text) {
        const auto fromUtf8 = folder.read();
        const auto fromUtf16 = lookup::readPlate(*text);
        if (fromUtf8.problem != fromUtf16.problem || fromUtf8.kind != fromUtf16.kind ||
            fromUtf8.region != fromUtf16.region || fromUtf8.province != fromUtf16.province ||
            fromUtf8.office != fromUtf16.office || fromUtf8.large != fromUtf16.large ||
            fromUtf8.electric != fromUtf16.electric || folder.folded() != readFolded(*text))
            plain::failOn("plate_kinds_fuzz", "UTF-8 and UTF-16 read the text apart", bytes, *text);
    }
    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(char16_t(data[i] | data[i + 1] << 8));
    check(units, bytes);
    return 0;
}
