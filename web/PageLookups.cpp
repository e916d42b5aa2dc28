// The web page's lookups: a few plain C functions over UTF-16 buffers in the module's memory,
// so that the page's script needs no generated glue (embind's wrappers are made with
// `new Function`, which the page's Content-Security-Policy refuses).
//
// The script writes a query into the buffer tv_input() gives, calls one of the queries, and
// reads the answer, tv_output() for as many code units as the call returned: the lines as
// stored, joined by '\n' (no table line holds one).
#include "FixedTexts.h"
#include "Lookups.h"
#include "PlateAnswers.h"
#include "PlateTable.h"
#include "PlateText.h"
#include "TextAnswer.h"
#include "tavelnor_config.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::u16string g_input;
std::u16string g_output;
std::optional<lookup::PlateQuery> g_parsed;

std::int32_t answer(const std::vector<std::u16string_view> &lines)
{
    g_output.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            g_output += u'\n';
        g_output += lines[i];
    }
    return std::int32_t(g_output.size());
}

std::int32_t answer(const std::vector<std::u16string> &lines)
{
    g_output.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            g_output += u'\n';
        g_output += lines[i];
    }
    return std::int32_t(g_output.size());
}

std::int32_t answer(std::u16string_view text)
{
    g_output.assign(text);
    return std::int32_t(g_output.size());
}

std::u16string ascii(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

std::u16string_view input(std::size_t units)
{
    return std::u16string_view(g_input).substr(0, units);
}

} // namespace

extern "C" {

// A buffer for a query of `units` code units, valid until the next call of this.
__attribute__((export_name("tv_input"))) char16_t *tv_input(std::size_t units)
{
    g_input.assign(units, u'\0');
    return g_input.data();
}

__attribute__((export_name("tv_output"))) const char16_t *tv_output()
{
    return g_output.data();
}

// The window's plate query: the chooser at `province`, the letter box holding the input.
__attribute__((export_name("tv_plate"))) std::int32_t tv_plate(std::size_t province, std::size_t units)
{
    if (province >= lookup::PlateTable::kProvinceCount)
        return -1;
    return answer(lookup::LookupByPlate(lookup::PlateTable::provinces()[province], input(units)));
}

// The place box: a whole plate's region and kind, a place, what is wrong with a plate typed
// wrong, or every plate inside a pasted message (lookup/TextAnswer.h).
__attribute__((export_name("tv_place"))) std::int32_t tv_place(std::size_t units)
{
    return answer(lookup::placeOrTextAnswer(input(units)));
}

// The input read as a written plate (粤B12345, 粤b, 京) and answered as tavelnor-lookup
// answers it, with the kind of a whole plate (WJ粤1006X too) on a line after; -1 when it is no
// plate. tv_parsed_province and tv_parsed_letter_* then say how it was read, so that the
// choosers can show it.
__attribute__((export_name("tv_plate_text"))) std::int32_t tv_plate_text(std::size_t units)
{
    const std::u16string_view text = input(units);
    g_parsed = lookup::parsePlate(text);
    const auto lines = lookup::plateTextAnswer(text);
    return lines ? answer(*lines) : -1;
}

__attribute__((export_name("tv_parsed_province"))) std::int32_t tv_parsed_province()
{
    return g_parsed ? std::int32_t(g_parsed->province) : -1;
}

// Where the letter starts in the input, and its length (0: an abbreviation alone).
__attribute__((export_name("tv_parsed_letter_at"))) std::int32_t tv_parsed_letter_at()
{
    return g_parsed ? std::int32_t(g_parsed->letter.data() - g_input.data()) : -1;
}

__attribute__((export_name("tv_parsed_letter_units"))) std::int32_t tv_parsed_letter_units()
{
    return g_parsed ? std::int32_t(g_parsed->letter.size()) : 0;
}

// The page's fixed texts, asked for by name (written into the input buffer), each put together
// from the parts the window's own are made of; -1 for a name there is no text for.
__attribute__((export_name("tv_fact"))) std::int32_t tv_fact(std::size_t units)
{
    const std::u16string_view name = input(units);
    if (name == u"provinces") { // the 31 abbreviations in the chooser's order, one code unit each
        std::u16string all;
        for (const std::u16string_view province : lookup::PlateTable::provinces())
            all += province;
        return answer(all);
    }
    if (name == u"release")
        return answer(u"" TAVELNOR_RELEASE);
    if (name == u"status") // the status bar's line
        return answer(std::u16string(lookup::StatusWords) +
                      ascii(std::to_string(lookup::PlateTable::lineCount())) + u" " TAVELNOR_RELEASE);
    if (name == u"about") // the About page's text
        return answer(std::u16string(u"" TAVELNOR_MAKER_NAME " " TAVELNOR_MAKER_HOST) +
                      std::u16string(lookup::AboutWords));
    if (name == u"update") // where 软件更新 leads
        return answer(u"" TAVELNOR_UPDATE_BASE TAVELNOR_PRODUCT_CODE TAVELNOR_RELEASE);
    return -1;
}

} // extern "C"
