// libFuzzer target for the window's two 查询 handlers, end to end on the real form
// (offscreen): the inputs go into the chooser and the two letter boxes, Button3Click and
// Button4Click run as a click would run them, and what the results box then shows is
// checked against a plain rewrite kept here on purpose (find/erase and copies over the
// built-in table, nothing shared with the library or the form). The hidden carrier the
// handlers scan must still hold the table, unchanged. Any difference aborts with a message
// naming the query and the inputs as code units.
//
// Input: byte 0 holds the mode bits below; byte 1 picks where the chooser text ends and
// byte 2 where the letters end (each modulo what is left + 1); the place text is the rest.
// The remaining bytes, taken in pairs (little-endian), are UTF-16 code units, as in
// lookup_fuzz, so NUL, lone surrogates and anything else can occur. An odd last byte is
// ignored.
#include "Lookups.h"
#include "PlateTable.h"
#include "PlainRewrite.h"
#include "Unit1.h"
#include "Utf16.h"

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QLineEdit>
#include <QLatin1String>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include <stdlib.h> // mkdtemp

namespace {

using lookup::PlateTable;
using plain::expectedPlaceSearch;
using plain::expectedPlateSearch;
using plain::printUnits;
using plain::upperTable;

// Mode bits (byte 0).
constexpr std::uint8_t kPlaceFirst = 1; // place query first, then the plate query
constexpr std::uint8_t kInARow = 2;     // no check between the two clicks, only after the last
constexpr std::uint8_t kRepeatLast = 4; // click the last button once more: same answer again
constexpr std::uint8_t kRunEvents = 8;  // let the event loop lay out and paint before checking

// ---- the plain rewrite --------------------------------------------------------------------

// What the results box must show: the matching table lines in table order, or the
// no-result line alone.
std::vector<std::u16string> expectedShown(const std::u16string &search)
{
    std::vector<std::u16string> out;
    if (!search.empty()) {
        for (std::size_t i = 0; i < PlateTable::lineCount(); ++i) {
            if (upperTable()[i].find(search) != std::u16string::npos)
                out.emplace_back(PlateTable::line(i));
        }
    }
    if (out.empty())
        out.emplace_back(lookup::NoResultText);
    return out;
}

bool isTableLine(const std::u16string &line)
{
    static const std::unordered_set<std::u16string> table = [] {
        std::unordered_set<std::u16string> out;
        for (std::size_t i = 0; i < PlateTable::lineCount(); ++i)
            out.emplace(PlateTable::line(i));
        return out;
    }();
    return table.count(line) != 0;
}

// ---- the form ----------------------------------------------------------------------------

std::u16string units(const QString &text)
{
    return std::u16string(toView(text));
}

std::vector<std::u16string> blocks(const QTextDocument &document)
{
    std::vector<std::u16string> out;
    for (QTextBlock b = document.firstBlock(); b.isValid(); b = b.next())
        out.push_back(units(b.text()));
    return out;
}

TForm1 *form = nullptr;
const QTextDocument *carrierDocument = nullptr;
bool carrierTouched = false; // set by the carrier document's change signal
std::size_t runCount = 0;
std::filesystem::path runtimeDir;

void removeRuntimeDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir, ignored);
}

// abort() skips the atexit handlers; the runtime folder should not outlive a failure.
[[noreturn]] void abortRun()
{
    removeRuntimeDir();
    std::abort();
}

// What one run fed the controls and what they held afterwards (QLineEdit may change what it
// is given; the handlers read the controls, so the rewrite does too).
struct Inputs
{
    std::u16string fedChooser, fedLetters, fedPlace;
    std::u16string chooser, letters, place;
};

void printInputs(const Inputs &in)
{
    printUnits("chooser text fed", in.fedChooser);
    if (in.chooser != in.fedChooser)
        printUnits("chooser text held", in.chooser);
    printUnits("letters fed", in.fedLetters);
    if (in.letters != in.fedLetters)
        printUnits("letters held", in.letters);
    printUnits("place text fed", in.fedPlace);
    if (in.place != in.fedPlace)
        printUnits("place text held", in.place);
}

[[noreturn]] void failCarrier(const Inputs &in, const char *what, std::size_t line, bool periodic = false)
{
    std::fprintf(stderr, "\nwindow_fuzz: the carrier Memo_Data no longer holds the table: %s", what);
    if (line != std::size_t(-1))
        std::fprintf(stderr, " (line %zu)", line);
    std::fprintf(stderr, "\n");
    if (runCount == 0) {
        std::fprintf(stderr, "  (as the form was created, before any input)\n");
    } else {
        if (periodic)
            std::fprintf(stderr, "  (found by the periodic comparison: an earlier input may have done it)\n");
        printInputs(in);
    }
    abortRun();
}

void checkCarrierFully(const Inputs &in, bool periodic)
{
    const QTextDocument &doc = *form->Memo_Data->document();
    std::size_t i = 0;
    for (QTextBlock b = doc.firstBlock(); b.isValid(); b = b.next(), ++i) {
        if (i == PlateTable::lineCount())
            failCarrier(in, "more lines than the table", i, periodic);
        if (units(b.text()) != PlateTable::line(i))
            failCarrier(in, "a line differs from the table's", i, periodic);
    }
    if (i != PlateTable::lineCount())
        failCarrier(in, "fewer lines than the table", i, periodic);
    carrierTouched = false;
}

void checkCarrier(const Inputs &in)
{
    // Cheap every time: the same document, the same number of lines, and no edit since the
    // last full comparison. A full comparison now and then (on the first run too, so that a
    // replayed input gets one), and whenever the document reported an edit.
    if (form->Memo_Data->document() != carrierDocument)
        failCarrier(in, "the control was given another document", std::size_t(-1));
    if (form->Memo_Data->document()->blockCount() != int(PlateTable::lineCount()))
        failCarrier(in, "the line count differs from the table's", std::size_t(-1));
    if (carrierTouched)
        checkCarrierFully(in, false);
    else if (runCount % 64 == 1)
        checkCarrierFully(in, true);
}

void checkShown(const Inputs &in, bool plate, int step)
{
    const std::u16string search =
        plate ? expectedPlateSearch(in.chooser, in.letters) : expectedPlaceSearch(in.place);
    const std::vector<std::u16string> expected = expectedShown(search);
    const std::vector<std::u16string> shown = blocks(*form->Memo_show->document());

    auto fail = [&](const char *what, std::size_t line) {
        std::fprintf(stderr, "\nwindow_fuzz: %s query (%s, step %d): %s", plate ? "plate" : "place",
                     plate ? "Button3Click" : "Button4Click", step, what);
        if (line != std::size_t(-1))
            std::fprintf(stderr, " (shown line %zu)", line);
        std::fprintf(stderr, "\n");
        printInputs(in);
        printUnits("search text", search);
        std::fprintf(stderr, "  shown %zu lines, expected %zu\n", shown.size(), expected.size());
        if (line != std::size_t(-1)) {
            if (line < shown.size())
                printUnits("shown", shown[line]);
            if (line < expected.size())
                printUnits("expected", expected[line]);
        }
        abortRun();
    };

    if (!(shown.size() == 1 && shown.front() == lookup::NoResultText)) {
        for (std::size_t r = 0; r < shown.size(); ++r) {
            if (!isTableLine(shown[r]))
                fail("neither a table line nor the no-result line alone", r);
        }
    }
    for (std::size_t r = 0; r < shown.size() && r < expected.size(); ++r) {
        if (shown[r] != expected[r])
            fail("the shown line differs from the expected one", r);
    }
    if (shown.size() != expected.size())
        fail(shown.size() < expected.size() ? "lines are missing" : "more lines than expected",
             std::min(shown.size(), expected.size()));
    // The answer is read from its first line.
    if (form->Memo_show->textCursor().position() != 0)
        fail("the results box's cursor is not at its start", std::size_t(-1));
    checkCarrier(in);
}

void click(bool plate)
{
    if (plate)
        form->Button3Click();
    else
        form->Button4Click();
}

// Qt's font matching warns, for every font installed here, that it cannot shape a script the
// fuzzed text brought in: noise about this machine's fonts that would bury what matters.
// Every other message goes on as before.
QtMessageHandler qtHandler = nullptr;

void quietFontMatching(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("  OpenType support missing for ")))
        return;
    qtHandler(type, context, message);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // A private runtime folder keeps Qt from warning about a missing or shared one.
    std::string pattern = (std::filesystem::temp_directory_path() / "window_fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("window_fuzz: mkdtemp");
        std::abort();
    }
    runtimeDir = pattern;
    std::atexit(removeRuntimeDir);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(pattern));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(quietFontMatching);

    // Qt gets arguments of its own: libFuzzer's flags are none of its business. Application
    // and form live until the process ends (Qt is not torn down between runs).
    static int qtArgc = 1;
    static char *qtArgv[] = {*argc > 0 ? (*argv)[0] : const_cast<char *>("window_fuzz"), nullptr};
    new QApplication(qtArgc, qtArgv);
    form = new TForm1;
    form->show();
    QApplication::processEvents();

    carrierDocument = form->Memo_Data->document();
    QObject::connect(carrierDocument, &QTextDocument::contentsChange, [] { carrierTouched = true; });
    checkCarrierFully(Inputs(), false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ++runCount;
    const std::uint8_t mode = size > 0 ? data[0] : 0;
    std::u16string all;
    for (std::size_t i = 3; i + 1 < size; i += 2)
        all.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const std::size_t chooserEnd = size > 1 ? data[1] % (all.size() + 1) : 0;
    const std::size_t lettersEnd = chooserEnd + (size > 2 ? data[2] % (all.size() - chooserEnd + 1) : 0);

    Inputs in;
    in.fedChooser = all.substr(0, chooserEnd);
    in.fedLetters = all.substr(chooserEnd, lettersEnd - chooserEnd);
    in.fedPlace = all.substr(lettersEnd);
    form->ComboBox1->setEditText(toQString(in.fedChooser));
    form->Edit1->setText(toQString(in.fedLetters));
    form->Edit2->setText(toQString(in.fedPlace));
    in.chooser = units(form->ComboBox1->currentText());
    in.letters = units(form->Edit1->text());
    in.place = units(form->Edit2->text());

    const bool firstPlate = !(mode & kPlaceFirst);
    click(firstPlate);
    if (mode & kRunEvents)
        QApplication::processEvents();
    if (!(mode & kInARow))
        checkShown(in, firstPlate, 1);
    click(!firstPlate);
    if (mode & kRunEvents)
        QApplication::processEvents();
    checkShown(in, !firstPlate, 2);
    if (mode & kRepeatLast) {
        click(!firstPlate);
        checkShown(in, !firstPlate, 3);
    }
    return 0;
}
