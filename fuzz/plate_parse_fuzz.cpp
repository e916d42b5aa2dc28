// libFuzzer target for how tavelnor-lookup reads a plate: strict UTF-8 decoding, the parse
// into abbreviation and letter, and the remembered answers. Each is checked against a plain
// rewrite kept here (code points first, then UTF-16; find_first_not_of for the separators),
// so a difference aborts with the input shown.
//
// Input: the bytes of one argument or list line. When they are well-formed UTF-8 the decoded
// text is parsed; the same bytes taken in pairs as UTF-16 code units (lone surrogates
// included) are parsed too.
#include "Answers.h"
#include "PlateTable.h"
#include "PlateText.h"
#include "PlainRewrite.h"
#include "Utf8.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lookup::PlateTable;

[[noreturn]] void fail(const char *what, std::string_view bytes, std::u16string_view text)
{
    plain::failOn("plate_parse_fuzz", what, bytes, text);
}

struct PlainPlate
{
    std::size_t province;
    std::u16string letter;
};

std::optional<PlainPlate> plainParse(std::u16string_view text)
{
    if (text.empty())
        return std::nullopt;
    const auto &provinces = PlateTable::provinces();
    std::size_t province = 0;
    while (province < provinces.size() && provinces[province] != text.substr(0, 1))
        ++province;
    if (province == provinces.size())
        return std::nullopt;
    const std::size_t at = text.find_first_not_of(u" \t\u3000\u00B7\u2022-.", 1);
    if (at == std::u16string_view::npos)
        return PlainPlate{province, u""};
    const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
                      text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
    return PlainPlate{province, std::u16string(text.substr(at, pair ? 2 : 1))};
}

// Kept across inputs, so later inputs are answered from what earlier ones left behind.
cli::Answers &answers()
{
    static cli::Answers instance;
    return instance;
}

void checkPlate(std::u16string_view text, std::string_view bytes)
{
    const auto parsed = cli::parsePlate(text);
    const auto expected = plainParse(text);
    if (parsed.has_value() != expected.has_value())
        fail(expected ? "a plate was not recognised" : "a text that is no plate was taken for one", bytes,
             text);
    if (!parsed)
        return;
    if (parsed->province != expected->province)
        fail("wrong province", bytes, text);
    if (parsed->letter != expected->letter)
        fail("wrong letter", bytes, text);

    // The answer: every table line holding the abbreviation and the letter, upper-cased.
    const std::u16string search =
        plain::expectedPlateSearch(PlateTable::provinces()[expected->province], expected->letter);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < PlateTable::lineCount(); ++i) {
        if (plain::upperTable()[i].find(search) != std::u16string::npos) {
            std::string line;
            cli::appendUtf8(PlateTable::line(i), line);
            lines.push_back(std::move(line));
        }
    }
    const cli::Answer &answer = answers().plate(*parsed);
    if (answer.size() != lines.size())
        fail("the answer has a different number of lines", bytes, text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (answer[i] != lines[i])
            fail("the answer differs in a line", bytes, text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    std::u16string decoded = u"left over";
    const bool valid = cli::decodeUtf8(bytes, decoded);
    const auto expected = plain::decodeUtf8(bytes);
    if (valid != expected.has_value())
        fail(valid ? "malformed UTF-8 was accepted" : "well-formed UTF-8 was rejected", bytes, decoded);
    if (valid) {
        if (decoded != *expected)
            fail("UTF-8 decoded to different code units", bytes, decoded);
        std::string back;
        cli::appendUtf8(decoded, back);
        if (back != bytes)
            fail("UTF-8 does not come back the same", bytes, decoded);
        checkPlate(decoded, bytes);
    }

    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    checkPlate(units, bytes);
    return 0;
}
