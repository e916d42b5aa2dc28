// libFuzzer target for the C interface (c/include/tavelnor.h) as a caller meets it: any bytes,
// as the text with its length. Beside the sanitizers, it checks:
// - tavelnor_read_plate answers, with the problem not-utf-8 exactly when a decoder of its own
//   (PlainRewrite.h) refuses the bytes, and otherwise with what the lookups give for the decoded
//   text (lookup::plateReport): kind, problem, province, region, size, power and, line by line,
//   the lines; tavelnor_describe_plate with lookup::kindLine's line;
// - tavelnor_find_plates hands over plates in text order, each within the text and after the
//   one before, and each stretch it names, read alone, is a valid plate of the kind found, as is
//   its folded plate;
// - tavelnor_lookup_plate, tavelnor_lookup_place, tavelnor_format_plate and tavelnor_typing give
//   the lookups' answers for the decoded text (positions in bytes), and nothing for bytes that
//   are not UTF-8 (typing: impossible, from a byte before which the text is UTF-8).
#include "PlainRewrite.h"

#include "tavelnor.h"

#include "Lookups.h"
#include "PlateDisplay.h"
#include "PlateKinds.h"
#include "PlateReport.h"
#include "PlateTable.h"
#include "PlateTyping.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char *kTarget = "c_interface_fuzz";

std::string_view g_bytes;
std::u16string g_text;

[[noreturn]] void failOn(const char *what)
{
    plain::failOn(kTarget, what, g_bytes, g_text);
}

void check(bool ok, const char *what)
{
    if (!ok)
        failOn(what);
}

// UTF-8 of a UTF-16 text the plain way (the lookups' texts hold no lone surrogate).
std::string utf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> utf8Lines(const std::vector<std::u16string_view> &lines)
{
    std::vector<std::string> out;
    for (const std::u16string_view line : lines)
        out.push_back(utf8(line));
    return out;
}

std::vector<std::string> linesOf(const char *const *lines, std::size_t count)
{
    return {lines, lines + count};
}

// The byte where each UTF-16 unit of the decoded text starts (the second of a pair: its pair's).
std::vector<std::size_t> unitBytes(std::u16string_view text)
{
    std::vector<std::size_t> at;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        at.push_back(byte);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            at.push_back(byte);
            ++i;
            byte += 4;
        } else {
            byte += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    at.push_back(byte);
    return at;
}

void checkReading(const tavelnor_plate &plate, const lookup::PlateReport &report)
{
    const lookup::PlateReading &r = report.reading;
    const char *const kind = tavelnor_kind_code(plate.kind);
    const char *const problem = tavelnor_problem_code(plate.problem);
    check(plate.valid == r.valid(), "valid differs from the lookups'");
    check(r.valid() ? kind && lookup::kindCode(r.kind) == kind : plate.kind == TAVELNOR_KIND_NONE,
          "kind differs from the lookups'");
    check(r.valid() ? plate.problem == TAVELNOR_PROBLEM_NONE
                    : problem && lookup::problemCode(r.problem) == problem,
          "problem differs from the lookups'");
    const char *const province = tavelnor_province_abbreviation(plate.province);
    check(report.province < 0
              ? plate.province == TAVELNOR_PROVINCE_NONE
              : province && utf8(lookup::PlateTable::provinces()[std::size_t(report.province)]) == province,
          "province differs from the lookups'");
    const tavelnor_region region = !r.valid()                                  ? TAVELNOR_REGION_NONE
                                   : r.region == lookup::PlateRegion::Office   ? TAVELNOR_REGION_OFFICE
                                   : r.region == lookup::PlateRegion::Province ? TAVELNOR_REGION_PROVINCE
                                                                               : TAVELNOR_REGION_NONE;
    check(plate.region == region, "region differs from the lookups'");
    check(plate.office == (region == TAVELNOR_REGION_OFFICE ? char(r.office) : 0), "office letter differs");
    const std::string_view size = lookup::sizeCode(lookup::reportSize(r));
    check(size.empty() ? plate.size == TAVELNOR_SIZE_NONE
                       : tavelnor_size_code(plate.size) && size == tavelnor_size_code(plate.size),
          "size differs from the lookups'");
    const std::optional<bool> electric = lookup::reportElectric(r);
    check(plate.electric == (electric ? int(*electric) : -1), "electric differs from the lookups'");
    check(plate.lines != nullptr, "lines is NULL");
    check(linesOf(plate.lines, plate.line_count) == utf8Lines(lookup::reportLines(report)),
          "lines differ from the lookups'");
}

struct Found
{
    std::size_t start, end;
    std::string plate;
    tavelnor_kind kind;
};

int keep(const tavelnor_found *found, void *context)
{
    auto &plates = *static_cast<std::vector<Found> *>(context);
    check(found->plate && std::strlen(found->plate) == found->plate_length, "the folded plate's length");
    check(found->reading.valid == 1, "a plate found is not valid");
    plates.push_back({found->start, found->end, found->plate, found->reading.kind});
    return 0;
}

void checkFound(std::string_view bytes)
{
    std::vector<Found> plates;
    const std::ptrdiff_t count = tavelnor_find_plates(bytes.data(), bytes.size(), keep, &plates);
    check(count >= 0 && std::size_t(count) == plates.size(), "find's count");
    std::size_t after = 0;
    for (const Found &found : plates) {
        check(found.start >= after && found.end > found.start && found.end <= bytes.size(),
              "a plate outside the text or out of order");
        after = found.end;
        tavelnor_plate alone;
        check(tavelnor_read_plate(bytes.data() + found.start, found.end - found.start, &alone) == 0 &&
                  alone.valid && alone.kind == found.kind,
              "a found stretch read alone is not the plate found");
        check(tavelnor_read_plate(found.plate.data(), found.plate.size(), &alone) == 0 && alone.valid &&
                  alone.kind == found.kind,
              "a found plate, folded, read alone is not the plate found");
    }
}

void checkTyping(std::string_view bytes, const std::optional<std::u16string> &text)
{
    tavelnor_typed typed;
    char next[512];
    const std::ptrdiff_t size = tavelnor_typing(bytes.data(), bytes.size(), &typed, next, sizeof next);
    check(size >= 0 && std::size_t(size) < sizeof next, "typing failed");
    if (!text) {
        check(typed.state == TAVELNOR_STATE_IMPOSSIBLE && size == 0, "typing bytes that are not UTF-8");
        check(typed.from < bytes.size() && plain::decodeUtf8(bytes.substr(0, typed.from)),
              "typing's bad byte is not after UTF-8");
        return;
    }
    const lookup::Typing t = lookup::typing(*text);
    const tavelnor_state state = t.state == lookup::TypingState::Whole     ? TAVELNOR_STATE_WHOLE
                                 : t.state == lookup::TypingState::Partial ? TAVELNOR_STATE_PARTIAL
                                                                           : TAVELNOR_STATE_IMPOSSIBLE;
    check(typed.state == state, "typing's state differs from the lookups'");
    check(typed.lengths == t.lengths, "typing's lengths differ from the lookups'");
    check(std::string(next) == utf8(t.next), "typing's next differs from the lookups'");
    if (state == TAVELNOR_STATE_IMPOSSIBLE) {
        check(tavelnor_problem_code(typed.problem) &&
                  lookup::problemCode(t.problem) == tavelnor_problem_code(typed.problem),
              "typing's problem differs from the lookups'");
        check(typed.from == unitBytes(*text)[t.from], "typing's from is not where the lookups say");
    } else {
        check(typed.from == 0 && typed.problem == TAVELNOR_PROBLEM_NONE, "typing's from and problem");
    }
    check(state == TAVELNOR_STATE_WHOLE
              ? tavelnor_kind_code(typed.kind) &&
                    lookup::kindCode(t.reading.kind) == tavelnor_kind_code(typed.kind)
              : typed.kind == TAVELNOR_KIND_NONE,
          "typing's kind differs from the lookups'");
}

void checkLookups(std::string_view bytes, const std::optional<std::u16string> &text)
{
    std::vector<const char *> lines(lookup::PlateTable::kLineCount);
    const std::ptrdiff_t plate =
        tavelnor_lookup_plate(bytes.data(), bytes.size(), lines.data(), lines.size());
    const std::ptrdiff_t place = tavelnor_lookup_place(bytes.data(), bytes.size(), lines.data(), 0);
    char form[64];
    const std::ptrdiff_t formed = tavelnor_format_plate(bytes.data(), bytes.size(), form, sizeof form);
    if (!text) {
        check(plate == TAVELNOR_NO_PLATE && place == 0 && formed == TAVELNOR_NO_PLATE,
              "a lookup found something in bytes that are not UTF-8");
        return;
    }
    const auto answer = lookup::plateAnswer(lookup::queryText(*text));
    check(answer ? plate >= 0 : plate == TAVELNOR_NO_PLATE, "the default form's plate or not");
    if (answer) {
        std::vector<std::string> expected;
        for (const std::u16string &line : *answer)
            expected.push_back(utf8(line));
        check(linesOf(lines.data(), std::size_t(plate)) == expected, "the default form's lines");
    }
    const std::ptrdiff_t placeAll =
        tavelnor_lookup_place(bytes.data(), bytes.size(), lines.data(), lines.size());
    check(place == placeAll && placeAll >= 0 &&
              linesOf(lines.data(), std::size_t(placeAll)) == utf8Lines(lookup::placeAnswer(*text)),
          "--place's lines");
    const auto display = lookup::displayForm(*text);
    check(display ? formed >= 0 && std::string(form) == utf8(*display) : formed == TAVELNOR_NO_PLATE,
          "the display form");
}

void checkAll(std::string_view bytes)
{
    const std::optional<std::u16string> text = plain::decodeUtf8(bytes);
    g_bytes = bytes;
    g_text = text.value_or(u"");

    tavelnor_plate plate;
    check(tavelnor_read_plate(bytes.data(), bytes.size(), &plate) == 0, "read failed");
    check((plate.problem == TAVELNOR_PROBLEM_NOT_UTF8) == !text,
          "not-utf-8 where the bytes are not UTF-8, only");
    char line[256];
    const std::ptrdiff_t described = tavelnor_describe_plate(bytes.data(), bytes.size(), line, sizeof line);
    check(described >= 0 && std::size_t(described) < sizeof line, "describe failed");
    if (text) {
        const lookup::PlateReport report = lookup::plateReport(lookup::queryText(*text));
        checkReading(plate, report);
        check(std::string(line) == utf8(lookup::kindLine(report.reading)),
              "the kind line differs from the lookups'");
    } else {
        check(plate.province == TAVELNOR_PROVINCE_NONE && plate.line_count == 0 && !plate.valid,
              "bytes that are not UTF-8 name a province or lines");
    }
    checkFound(bytes);
    checkTyping(bytes, text);
    checkLookups(bytes, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    checkAll(bytes);
    // Past the default form's limit of 4096 bytes, which the inputs do not reach: an input that
    // opens with a blank again with 4096 more before it (blanks no reading keeps). Only those:
    // 4 KiB through every function costs more than the input itself.
    if (bytes.starts_with(' '))
        checkAll(std::string(4096, ' ').append(bytes));
    return 0;
}
