// The lookup library's own answers for the package's test of odd texts (lone surrogates, NUL,
// emoji, long texts): one text a line on standard input as its UTF-16 code units in hex, four
// digits each; one JSON object a line on standard output with what each of the package's
// functions should answer for it. Every string is written with \u escapes for each code unit
// that is not printable ASCII, so that lone surrogates reach the test as they are.
#include "Lookups.h"
#include "PlateDisplay.h"
#include "PlateFinder.h"
#include "PlateKinds.h"
#include "PlateReport.h"
#include "PlateTable.h"
#include "PlateTyping.h"
#include "ProvinceNames.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string json(std::u16string_view text)
{
    std::string out = "\"";
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
            out += char(unit);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(unit));
            out += escaped;
        }
    }
    return out + "\"";
}

std::string json(std::string_view ascii)
{
    return json(std::u16string(ascii.begin(), ascii.end()));
}

template <typename Lines> std::string jsonLines(const Lines &lines)
{
    std::string out = "[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += ',';
        out += json(std::u16string_view(lines[i]));
    }
    return out + "]";
}

std::string nullOr(bool present, const std::string &value)
{
    return present ? value : "null";
}

// The object readPlate gives, from "kind" on.
std::string reading(const lookup::PlateReport &report)
{
    const lookup::PlateReading &r = report.reading;
    const bool province = report.province >= 0;
    const auto p = std::size_t(province ? report.province : 0);
    const auto size = lookup::reportSize(r);
    const auto electric = lookup::reportElectric(r);
    std::string out = "\"kind\":";
    out += nullOr(r.valid(), json(lookup::kindCode(r.kind)));
    out += r.valid() ? ",\"valid\":true" : ",\"valid\":false";
    out += ",\"problem\":";
    out += nullOr(!r.valid(), json(lookup::problemCode(r.problem)));
    out += ",\"province\":";
    out += nullOr(province, json(lookup::PlateTable::provinces()[p]));
    out += ",\"provinceName\":";
    out += nullOr(province, json(lookup::provinceName(p)));
    out += ",\"lines\":";
    out += jsonLines(lookup::reportLines(report));
    out += ",\"size\":";
    out += nullOr(size != lookup::ReportSize::None, json(lookup::sizeCode(size)));
    out += ",\"electric\":";
    out += nullOr(bool(electric), electric && *electric ? "true" : "false");
    return out;
}

// The texts of a set of keys, in plateKeys()' order.
std::vector<std::u16string_view> keys(const lookup::PlateKeySet &set)
{
    std::vector<std::u16string_view> out;
    const auto all = lookup::plateKeys();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (set.has(i))
            out.push_back(all[i]);
    }
    return out;
}

std::string typing(std::u16string_view text)
{
    const lookup::Typing t = lookup::typing(text);
    const bool whole = t.state == lookup::TypingState::Whole;
    const bool impossible = t.state == lookup::TypingState::Impossible;
    std::string out = "{\"state\":\"";
    out += whole ? "whole" : impossible ? "impossible" : "partial";
    out += "\",\"next\":";
    out += json(t.next);
    out += ",\"lengths\":[";
    bool first = true;
    for (unsigned n = 0; n < 32; ++n) {
        if (t.lengths >> n & 1) {
            if (!first)
                out += ',';
            out += std::to_string(n);
            first = false;
        }
    }
    out += "],\"kind\":";
    out += nullOr(whole, json(lookup::kindCode(t.reading.kind)));
    out += ",\"kinds\":[";
    for (std::size_t n = 0, listed = 0; n < lookup::kPlateKinds; ++n) {
        if (!(t.kinds >> n & 1))
            continue;
        if (listed++)
            out += ',';
        out += json(lookup::kindCode(lookup::PlateKind(n)));
    }
    out += "]";
    out += ",\"from\":";
    out += nullOr(impossible, std::to_string(t.from));
    out += ",\"problem\":";
    out += nullOr(impossible, json(lookup::problemCode(t.problem)));
    out += ",\"folded\":";
    out += json(t.folded);
    out += ",\"refused\":";
    out += nullOr(impossible, json(text.substr(t.from, t.to - t.from)));
    out += ",\"reason\":";
    out += nullOr(impossible, json(lookup::problemPhrase(t.problem)));
    out += ",\"keys\":";
    out += jsonLines(keys(t.keys));
    out += ",\"later\":";
    out += jsonLines(keys(t.later));
    out += "}";
    return out;
}

std::string found(std::u16string_view text)
{
    std::string out = "[";
    lookup::PlateFinder finder([&](const lookup::FoundPlate &plate) {
        if (out.size() > 1)
            out += ',';
        out += "{\"index\":";
        out += std::to_string(plate.start.units);
        out += ",\"length\":";
        out += std::to_string(plate.end.units - plate.start.units);
        out += ",\"query\":";
        out += json(plate.written);
        out += ",\"plate\":";
        out += json(plate.folded);
        out += ',';
        out += reading(lookup::plateReport({plate.reading, {}, false}));
        out += '}';
    });
    finder.addUtf16(text);
    finder.finish();
    return out + "]";
}

} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::u16string text;
        for (std::size_t i = 0; i + 4 <= line.size(); i += 4)
            text += char16_t(std::stoul(line.substr(i, 4), nullptr, 16));
        const lookup::QueryText query = lookup::queryText(text);
        const auto plate = lookup::plateAnswer(query);
        const auto form = lookup::displayForm(text);
        std::cout << "{\"readPlate\":{\"query\":" << json(text) << "," << reading(lookup::plateReport(query))
                  << "},\"describePlate\":" << json(lookup::kindLine(query.reading))
                  << ",\"lookupPlate\":" << nullOr(bool(plate), plate ? jsonLines(*plate) : "")
                  << ",\"lookupPlace\":" << jsonLines(lookup::placeAnswer(text))
                  << ",\"typing\":" << typing(text)
                  << ",\"formatPlate\":" << nullOr(bool(form), form ? json(*form) : "")
                  << ",\"findPlates\":" << found(text)
                  << ",\"plateCharacters\":" << json(lookup::plateCharacters()) << "}\n";
    }
    return 0;
}
