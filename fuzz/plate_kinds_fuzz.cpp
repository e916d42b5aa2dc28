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
using shapes::Pattern;
using shapes::patterns;
using shapes::ReferenceKind;
using shapes::utf8;

// Folding, the reference's way: separators out, full-width Latin letters and digits and
// lower case to ASCII upper case.
std::u32string fold(const std::u32string &text)
{
    static const std::u32string separators = U" \t\u3000\u00B7\u2022-.";
    std::u32string out;
    for (char32_t c : text) {
        if (separators.find(c) != std::u32string::npos)
            continue;
        if (c >= 0xFF01 && c <= 0xFF5E) {
            const char32_t ascii = c - 0xFF01 + 0x21;
            if ((ascii >= U'0' && ascii <= U'9') || (ascii >= U'A' && ascii <= U'Z') ||
                (ascii >= U'a' && ascii <= U'z'))
                c = ascii;
        }
        if (c >= U'a' && c <= U'z')
            c -= 0x20;
        out.push_back(c);
    }
    return out;
}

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

// Strict UTF-8 to UTF-16; nothing when malformed.
std::optional<std::u16string> decode(std::string_view bytes)
{
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || i + length > bytes.size())
            return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char b = static_cast<unsigned char>(bytes[i + k]);
            if ((b & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (b & 0x3F);
        }
        const std::size_t shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (shortest != length || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return std::nullopt;
        if (c < 0x10000) {
            out.push_back(char16_t(c));
        } else {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        i += length;
    }
    return out;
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
    const auto text = decode(bytes);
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
