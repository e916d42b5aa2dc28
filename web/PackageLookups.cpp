// The JavaScript package's lookups (js/), in the same module as the page's: plain C functions
// over buffers in the module's memory, which js/core.mjs calls. Every answer is the command
// line's, from lookup/ (PlateReport.h states its rules); the script only moves text and numbers.
//
// The hot path, readPlate over long lists, crosses once each way: the script writes the text's
// code units into tvp_buffer()'s room and tvp_read() answers with one number (packReport). The
// texts the number stands for (codes, abbreviations, names, table lines) are fetched once with
// tvp_text(), and a reading's lines once per set with tvp_lines().
#include "Lookups.h"
#include "PlateDisplay.h"
#include "PlateFinder.h"
#include "PlateKinds.h"
#include "PlateReport.h"
#include "PlateTable.h"
#include "PlateTyping.h"
#include "ProvinceNames.h"
#include "tavelnor_config.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lookup;

// A report as one number:
//   bits 0-3 problem, 4-7 kind, 8-12 province + 1, 13-14 region, 15-16 size (ReportSize),
//   17-18 electric (0: none, 1: false, 2: true), 19-31 the id of its lines (linesId).
constexpr unsigned kProvinceShift = 8, kRegionShift = 13, kSizeShift = 15, kElectricShift = 17,
                   kLinesShift = 19;
static_assert(kPlateProblems <= 16 && kPlateKinds <= 16 && PlateTable::kProvinceCount < 32);

// A report's lines are named by what they are asked by, not kept: 0 none; then a province's own
// lines; then its plate query with an ASCII letter, the usual plate; then, from kOtherIds, the
// queries with any other letter that found lines, numbered as met. Those are no more than the
// table has characters after an abbreviation, so every id stays below 1 << 13, and the script
// that keeps a set of lines by its id keeps a bounded number of them.
constexpr std::uint32_t kOwnIds = 1;
constexpr std::uint32_t kAsciiIds = kOwnIds + PlateTable::kProvinceCount;
constexpr std::uint32_t kOtherIds = kAsciiIds + PlateTable::kProvinceCount * 0x80;
constexpr std::uint32_t kIds = 1u << (32 - kLinesShift);
std::vector<PlateReport> g_others; // by id - kOtherIds

[[gnu::noinline, clang::minsize]] std::uint32_t otherLinesId(const PlateReport &report)
{
    for (std::size_t i = 0; i < g_others.size(); ++i) {
        if (g_others[i].province == report.province && g_others[i].letter() == report.letter())
            return kOtherIds + std::uint32_t(i);
    }
    if (reportLines(report).empty())
        return 0;
    if (kOtherIds + g_others.size() == kIds)
        __builtin_trap(); // more than the table can hold: a fault of this file
    g_others.push_back(report);
    return kOtherIds + std::uint32_t(g_others.size() - 1);
}

std::uint32_t linesId(const PlateReport &report)
{
    const auto province = std::uint32_t(report.province);
    switch (report.lines) {
    case PlateReport::Lines::None:
        return 0;
    case PlateReport::Lines::Own:
        return kOwnIds + province;
    case PlateReport::Lines::Plate:
        break;
    }
    if (report.letterLength == 1 && report.letterUnits[0] < 0x80)
        return kAsciiIds + province * 0x80 + report.letterUnits[0];
    return otherLinesId(report);
}

// The report an id names, as far as its lines go.
[[clang::minsize]] PlateReport linesReport(std::uint32_t id)
{
    PlateReport report;
    if (id >= kOtherIds)
        return id - kOtherIds < g_others.size() ? g_others[id - kOtherIds] : report;
    if (id >= kAsciiIds) {
        report.lines = PlateReport::Lines::Plate;
        report.province = int((id - kAsciiIds) / 0x80);
        report.letterUnits[0] = char16_t((id - kAsciiIds) % 0x80);
        report.letterLength = 1;
    } else if (id >= kOwnIds) {
        report.lines = PlateReport::Lines::Own;
        report.province = int(id - kOwnIds);
    }
    return report;
}

std::int32_t packReport(const PlateReport &report)
{
    const PlateReading &r = report.reading;
    const std::optional<bool> electric = reportElectric(r);
    return std::int32_t(std::uint32_t(r.problem) | std::uint32_t(r.kind) << 4 |
                        std::uint32_t(report.province + 1) << kProvinceShift |
                        std::uint32_t(r.region) << kRegionShift | std::uint32_t(reportSize(r)) << kSizeShift |
                        std::uint32_t(electric ? 1 + *electric : 0) << kElectricShift |
                        linesId(report) << kLinesShift);
}

// The reading a number stands for, as far as its kind line depends on it.
[[clang::minsize]] PlateReading unpackReading(std::uint32_t packed)
{
    PlateReading r;
    r.problem = PlateProblem(packed & 15);
    r.kind = PlateKind(packed >> 4 & 15);
    r.province = std::int8_t(int(packed >> kProvinceShift & 31) - 1);
    r.region = PlateRegion(packed >> kRegionShift & 3);
    r.large = ReportSize(packed >> kSizeShift & 3) == ReportSize::Large;
    r.electric = (packed >> kElectricShift & 3) == 2;
    return r;
}

std::u16string g_text;            // the script's text, or a piece of it
std::u16string g_out;             // texts out
std::vector<std::int32_t> g_ints; // numbers out
PlateFolder g_folder;             // a long text, read in pieces
std::u16string_view text(std::int32_t units)
{
    return std::u16string_view(g_text).substr(0, std::size_t(units));
}

// A text longer than the script's pieces (far longer than kLongestQuery) is only read.
QueryText query(std::int32_t units)
{
    if (units < 0)
        return {g_folder.read(), {}, true};
    return queryText(text(units));
}

[[clang::minsize]] std::int32_t out(std::u16string_view answer)
{
    g_out.assign(answer);
    return std::int32_t(g_out.size());
}

[[clang::minsize]] std::int32_t out(std::string_view ascii)
{
    g_out.assign(ascii.begin(), ascii.end());
    return std::int32_t(g_out.size());
}

template <typename Lines> [[clang::minsize]] std::int32_t outLines(const Lines &lines)
{
    g_out.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            g_out += u'\n'; // no table line and no kind line holds one
        g_out += lines[i];
    }
    return std::int32_t(g_out.size());
}

// The texts tvp_text() gives, by kind and index.
enum class Text : std::int32_t {
    KindCode,
    ProblemCode, // index 0, no problem: empty
    Abbreviation,
    ProvinceName,
    TableLine,
    SizeCode, // ReportSize; index 0: empty
    TypingState,
    PlateCharacters,
    Release,
    ProblemPhrase, // index 0, no problem: empty
    PlateKey,
};

[[clang::minsize]] std::string_view typingStateName(TypingState state)
{
    switch (state) {
    case TypingState::Whole:
        return "whole";
    case TypingState::Partial:
        return "partial";
    case TypingState::Impossible:
        break;
    }
    return "impossible";
}

// Made on first use: its tables are made from others that must be made first.
[[clang::minsize]] PlateFinder &finder()
{
    static PlateFinder finder([](const FoundPlate &plate) {
        g_ints.push_back(std::int32_t(plate.start.units));
        g_ints.push_back(std::int32_t(plate.end.units));
        g_ints.push_back(packReport(plateReport({plate.reading, {}, false})));
        g_ints.push_back(std::int32_t(plate.folded.size()));
        g_out += plate.folded;
    });
    return finder;
}

} // namespace

extern "C" {

// Room for a text of `units` code units (replacing the last room, so a long text's does not stay).
__attribute__((export_name("tvp_buffer"), minsize)) char16_t *tvp_buffer(std::int32_t units)
{
    std::u16string(std::size_t(units), u'\0').swap(g_text);
    return g_text.data();
}

__attribute__((export_name("tvp_out"))) const char16_t *tvp_out()
{
    return g_out.data();
}

__attribute__((export_name("tvp_ints"))) const std::int32_t *tvp_ints()
{
    return g_ints.data();
}

// The command line's limit, in bytes; a text of more code units than this is over it.
__attribute__((export_name("tvp_limit"), minsize)) std::int32_t tvp_limit()
{
    return std::int32_t(kLongestQuery);
}

// One of the fixed texts (Text), its length; -1 past the last of its kind.
__attribute__((export_name("tvp_text"), minsize)) std::int32_t tvp_text(std::int32_t kind, std::int32_t index)
{
    const auto i = std::size_t(index);
    switch (Text(kind)) {
    case Text::KindCode:
        return i < kPlateKinds ? out(kindCode(PlateKind(i))) : -1;
    case Text::ProblemCode:
        return i < kPlateProblems ? out(problemCode(PlateProblem(i))) : -1;
    case Text::Abbreviation:
        return i < PlateTable::kProvinceCount ? out(PlateTable::provinces()[i]) : -1;
    case Text::ProvinceName:
        return i < PlateTable::kProvinceCount ? out(provinceName(i)) : -1;
    case Text::TableLine:
        return i < PlateTable::kLineCount ? out(PlateTable::line(i)) : -1;
    case Text::SizeCode:
        return i <= std::size_t(ReportSize::Large) ? out(sizeCode(ReportSize(i))) : -1;
    case Text::TypingState:
        return i <= std::size_t(TypingState::Impossible) ? out(typingStateName(TypingState(i))) : -1;
    case Text::PlateCharacters:
        return i == 0 ? out(plateCharacters()) : -1;
    case Text::Release:
        return i == 0 ? out(std::u16string_view(u"" TAVELNOR_RELEASE)) : -1;
    case Text::ProblemPhrase:
        return i < kPlateProblems ? out(problemPhrase(PlateProblem(i))) : -1;
    case Text::PlateKey:
        return i < plateKeys().size() ? out(plateKeys()[i]) : -1;
    }
    return -1;
}

// A piece of a long text for the reader (`first`: the first piece of a new text).
__attribute__((export_name("tvp_fold"), minsize)) void tvp_fold(std::int32_t units, std::int32_t first)
{
    if (first)
        g_folder = PlateFolder();
    g_folder.add(text(units));
}

// Below, `units` < 0 stands for the long text given to tvp_fold.

// --json's object, as one number (packReport).
__attribute__((export_name("tvp_read"))) std::int32_t tvp_read(std::int32_t units)
{
    return packReport(plateReport(query(units)));
}

// The lines an id names (linesId): their indices in the table, in tvp_ints(); how many.
__attribute__((export_name("tvp_lines"), minsize)) std::int32_t tvp_lines(std::int32_t id)
{
    g_ints.clear();
    const auto &table = PlateTable::lines();
    for (const std::u16string_view line : reportLines(linesReport(std::uint32_t(id)))) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].data() == line.data())
                g_ints.push_back(std::int32_t(i));
        }
    }
    return std::int32_t(g_ints.size());
}

// The kind line (--kind's last line) of the reading a number from tvp_read stands for.
__attribute__((export_name("tvp_kind_line"), minsize)) std::int32_t tvp_kind_line(std::int32_t packed)
{
    return out(kindLine(unpackReading(std::uint32_t(packed))));
}

// The default form's lines, one a line; -1 where it says the text is no plate.
__attribute__((export_name("tvp_plate"), minsize)) std::int32_t tvp_plate(std::int32_t units)
{
    const auto lines = plateAnswer(query(units));
    return lines ? outLines(*lines) : -1;
}

// --place's lines, one a line.
__attribute__((export_name("tvp_place"), minsize)) std::int32_t tvp_place(std::int32_t units)
{
    return units < 0 ? out(std::u16string_view()) : outLines(placeAnswer(text(units)));
}

// The text as typed so far. In tvp_out(): `next`, then the folded start. In tvp_ints(): the
// state; the kind when whole (else -1); the problem and the refused character's first and end
// index when impossible (else -1, -1, -1); the lengths still reachable (bit n: n characters);
// the kinds still open (bit n: PlateKind n); the length of `next`; how many keys may come next and how many
// keys come later; then the indices of those keys in plateKeys(), next's first. Returns the length of
// tvp_out().
__attribute__((export_name("tvp_typing"), minsize)) std::int32_t tvp_typing(std::int32_t units)
{
    const Typing typed = typing(text(units));
    const bool whole = typed.state == TypingState::Whole, impossible = typed.state == TypingState::Impossible;
    g_ints = {std::int32_t(typed.state),
              whole ? std::int32_t(typed.reading.kind) : -1,
              impossible ? std::int32_t(typed.problem) : -1,
              impossible ? std::int32_t(typed.from) : -1,
              impossible ? std::int32_t(typed.to) : -1,
              std::int32_t(typed.lengths),
              std::int32_t(typed.kinds),
              std::int32_t(typed.next.size()),
              0,
              0};
    for (const PlateKeySet *set : {&typed.keys, &typed.later}) {
        const std::size_t before = g_ints.size();
        for (std::size_t i = 0; i < plateKeys().size(); ++i) {
            if (set->has(i))
                g_ints.push_back(std::int32_t(i));
        }
        g_ints[set == &typed.keys ? 8 : 9] = std::int32_t(g_ints.size() - before);
    }
    g_out = typed.next;
    g_out += typed.folded;
    return std::int32_t(g_out.size());
}

// The display form of a whole plate; -1 for any other text.
__attribute__((export_name("tvp_format"), minsize)) std::int32_t tvp_format(std::int32_t units)
{
    const auto form = displayForm(text(units));
    return form ? out(*form) : -1;
}

// A piece of a text to find plates in (`flags` 1: the first piece, 2: the last). The plates
// decided so far: four numbers each in tvp_ints() (start and end in code units from the text's
// start, the number tvp_read would give, the folded plate's length) and the folded plates one
// after another in tvp_out(); how many.
__attribute__((export_name("tvp_find"))) std::int32_t tvp_find(std::int32_t units, std::int32_t flags)
{
    if (flags & 1)
        finder().finish(); // whatever an interrupted search left
    g_ints.clear();
    g_out.clear();
    finder().addUtf16(text(units));
    if (flags & 2)
        finder().finish();
    return std::int32_t(g_ints.size() / 4);
}

} // extern "C"
