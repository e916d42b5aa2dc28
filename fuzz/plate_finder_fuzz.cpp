// libFuzzer target for the plate finder (lookup::PlateFinder): the plates it finds in any text
// are checked against a reference that tries every start and every stretch the slow way. At
// each start, leftmost first, the reference takes the longest stretch that
// - holds no tab and at most one separator, which follows an abbreviation or a letter right
//   after one (a regular expression over the stretch as written),
// - folds (its own folding) to at most 8 characters that fit exactly one shape's regular
//   expression (PlateShapes.h) and hold a Chinese character,
// - has no Latin letter or digit (ASCII or full-width) after it, nor before it where it starts
//   with one,
// and carries on after it.
//
// Input: the bytes as UTF-8 (ill-formed sequences too), given to the finder in two pieces cut
// where the first byte says; and in pairs as UTF-16 code units (lone surrogates included).
#include "PlainRewrite.h"
#include "PlateFinder.h"
#include "PlateShapes.h"

#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Plate
{
    std::u32string written;
    std::u32string folded;
    std::size_t start; // in the input's units: bytes for UTF-8, code units for UTF-16
    std::size_t end;
};

struct Character
{
    char32_t c;
    std::size_t at; // in the input's units
};

bool latinOrDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
}

const std::u32string kSeparators = U"\u00B7\u2022 \u3000-.";

// The stretch as written: no tab, and a separator only right after an abbreviation, or after
// an abbreviation and a Latin letter (ASCII or full-width), with more after it.
const std::regex &separatorRule()
{
    static const std::string sep = "(?:·|•| |\u3000|-|\\.)";
    static const std::string other = "(?:(?!" + sep + ")[^\\t])";
    static const std::string letter = [] {
        std::string alternatives = "[A-Za-z]";
        for (char32_t c = 0xFF21; c <= 0xFF3A; ++c)
            alternatives +=
                "|" + shapes::utf8(std::u32string(1, c)) + "|" + shapes::utf8(std::u32string(1, c + 0x20));
        return "(?:" + alternatives + ")";
    }();
    static const std::regex rule("^(?:" + other + "+|" + other + "*" + shapes::kP + "(?:" + letter + ")?" +
                                     sep + other + "+)$",
                                 std::regex::ECMAScript);
    return rule;
}

std::u32string fold(std::u32string_view text)
{
    std::u32string out;
    for (char32_t c : text) {
        if (kSeparators.find(c) != std::u32string::npos)
            continue;
        if (c >= 0xFF10 && c <= 0xFF19)
            c = c - 0xFF10 + U'0';
        else if (c >= 0xFF21 && c <= 0xFF3A)
            c = c - 0xFF21 + U'A';
        else if (c >= 0xFF41 && c <= 0xFF5A)
            c = c - 0xFF41 + U'A';
        else if (c >= U'a' && c <= U'z')
            c = c - U'a' + U'A';
        out.push_back(c);
    }
    return out;
}

// UTF-8 the plain way: a whole well-formed character where one starts, else one byte that
// stands for U+FFFD.
std::vector<Character> charactersOfUtf8(std::string_view bytes)
{
    std::vector<Character> out;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        char32_t c = length <= 1 ? lead : lead & (0x7F >> length);
        bool whole = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const unsigned char b = static_cast<unsigned char>(bytes[i + k]);
            whole = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        if (whole) {
            const std::size_t shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
            whole = shortest == length && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
        }
        out.push_back({whole ? c : U'\uFFFD', i});
        i += whole ? length : 1;
    }
    return out;
}

// The characters other than ASCII that the shapes' expressions name, read out of them: a
// text with any other one fits no shape, and needs no expression to say so.
const std::u32string &shapesAlphabet()
{
    static const std::u32string alphabet = [] {
        std::u32string all;
        for (const shapes::Pattern &p : shapes::patterns()) {
            for (const Character &c : charactersOfUtf8(p.body)) {
                if (c.c >= 0x80 && all.find(c.c) == std::u32string::npos)
                    all.push_back(c.c);
            }
        }
        return all;
    }();
    return alphabet;
}

bool isPlate(std::u32string_view written, const std::u32string &folded)
{
    if (folded.size() < 7 || folded.size() > 8 || written.size() > 24)
        return false;
    bool chinese = false;
    for (const char32_t c : folded) {
        if (c >= 0x80 && shapesAlphabet().find(c) == std::u32string::npos)
            return false;
        if (c < 0x80 && !((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')))
            return false;
        chinese = chinese || c >= 0x80;
    }
    if (!chinese)
        return false;
    const std::string subject = shapes::utf8(folded);
    if (!std::regex_match(subject, shapes::anyShape()))
        return false;
    if (!std::regex_match(shapes::utf8(std::u32string(written)), separatorRule()))
        return false;
    int fits = 0;
    for (const shapes::Pattern &p : shapes::patterns())
        fits += std::regex_match(subject, p.re);
    return fits == 1;
}

std::vector<Plate> reference(const std::vector<Character> &text, std::size_t end)
{
    std::vector<Plate> found;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t best = 0;
        const bool startsWithWord = latinOrDigit(text[i].c);
        if (!startsWithWord || i == 0 || !latinOrDigit(text[i - 1].c)) {
            std::u32string written;
            for (std::size_t j = i; j < text.size() && written.size() < 24; ++j) {
                written.push_back(text[j].c);
                const bool boundaryAfter = j + 1 == text.size() || !latinOrDigit(text[j + 1].c);
                if (boundaryAfter && isPlate(written, fold(written)))
                    best = j + 1;
            }
        }
        if (best == 0) {
            ++i;
            continue;
        }
        Plate plate;
        for (std::size_t k = i; k < best; ++k)
            plate.written.push_back(text[k].c);
        plate.folded = fold(plate.written);
        plate.start = text[i].at;
        plate.end = best < text.size() ? text[best].at : end;
        found.push_back(std::move(plate));
        i = best;
    }
    return found;
}

std::vector<Character> charactersOfUtf16(std::u16string_view units)
{
    std::vector<Character> out;
    std::size_t at = 0;
    for (const char32_t c : shapes::codePoints(units)) {
        out.push_back({c, at});
        at += c > 0xFFFF ? 2 : 1;
    }
    return out;
}

void compare(const std::vector<Plate> &expected, const std::vector<lookup::FoundPlate> &found, bool utf8,
             std::string_view bytes, std::u16string_view units)
{
    const char *const target = "plate_finder_fuzz";
    if (found.size() != expected.size())
        plain::failOn(target,
                      found.size() < expected.size() ? "the finder misses a plate" : "the finder finds more",
                      bytes, units);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Plate &e = expected[i];
        const lookup::FoundPlate &f = found[i];
        if (shapes::codePoints(f.written) != e.written || shapes::codePoints(f.folded) != e.folded)
            plain::failOn(target, "the finder finds another plate", bytes, units);
        const std::size_t start = utf8 ? f.start.bytes : f.start.units;
        const std::size_t end = utf8 ? f.end.bytes : f.end.units;
        if (start != e.start || end != e.end)
            plain::failOn(target, "the finder puts a plate elsewhere", bytes, units);
        if (!f.reading.valid())
            plain::failOn(target, "a found plate is not valid", bytes, units);
    }
}

} // namespace

// The reference tries up to 24 stretches at every start: longer inputs would only be slower.
constexpr std::size_t kLongestInput = 1024;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > kLongestInput)
        size = kLongestInput;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::vector<lookup::FoundPlate> found;
    lookup::PlateFinder finder([&found](const lookup::FoundPlate &plate) { found.push_back(plate); });

    const std::size_t cut = size > 0 ? data[0] % (size + 1) : 0;
    finder.addUtf8(bytes.substr(0, cut));
    finder.addUtf8(bytes.substr(cut));
    finder.finish();
    compare(reference(charactersOfUtf8(bytes), size), found, true, bytes, {});

    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(char16_t(data[i] | data[i + 1] << 8));
    found.clear();
    finder.addUtf16(std::u16string_view(units).substr(0, cut / 2));
    finder.addUtf16(std::u16string_view(units).substr(cut / 2));
    finder.finish();
    compare(reference(charactersOfUtf16(units), units.size()), found, false, bytes, units);
    return 0;
}
