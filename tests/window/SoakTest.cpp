// A long randomised session on the real window, driven as a user drives it (keys, input-method
// commits, pastes, clicks, double-clicks, page switches), with everything a user can see
// checked after every action against a model of the form that is kept apart from it.
// The session is repeatable: its seed is fixed unless TAVELNOR_SOAK_SEED names another, and a
// failure reports the seed, the action's number and the actions that led to it.
#include "FormDriving.h"
#include "StyleManager.h"
#include "Unit1.h"
#include "UrlCatcher.h"
#include "Utf16.h"

#include "Lookups.h"
#include "PlateTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr quint32 kDefaultSeed = 20261215;
constexpr int kSessionActions = 20000;
constexpr int kHugePaste = 100000;

const QString kVersion = QStringLiteral(TAVELNOR_EXPECTED_RELEASE);
const QString kTitle = QStringLiteral("Tavelnor") + kVersion;
const QString kStatus = QStringLiteral("当前数据库版本:%1 ").arg(lookup::PlateTable::lineCount()) + kVersion;

using FormDriving::toList;

// Text as the failure log shows it: odd characters escaped, long text cut short.
QString shown(const QString &text)
{
    QString out = QStringLiteral("\"");
    const qsizetype n = std::min<qsizetype>(text.size(), 32);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if ((c >= 0x20 && c < 0x7F && c != u'\\' && c != u'"') || (c >= 0x4E00 && c <= 0x9FFF) ||
            (c >= 0xFF00 && c <= 0xFF5E))
            out += QChar(c);
        else
            out += QStringLiteral("\\u%1").arg(unsigned(c), 4, 16, QLatin1Char('0'));
    }
    out += QLatin1Char('"');
    if (text.size() > n)
        out += QStringLiteral("...(%1 chars)").arg(text.size());
    return out;
}

QStringList provinces()
{
    QStringList out;
    for (std::u16string_view p : lookup::PlateTable::provinces())
        out.append(toQString(p));
    return out;
}

QtMessageHandler g_testLog = nullptr;

// Characters of scripts no installed font shapes make Qt's font fallback say so, once per
// font and script: that is about the machine's fonts, not the program, and floods the log.
void withoutFontFallbackNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("OpenType support missing for")))
        return;
    g_testLog(type, context, message);
}

// What the user should see, worked out from what the user did, not read back from the form.
struct Expected
{
    QString letters = QStringLiteral("A");
    QString place = QStringLiteral("北京");
    QString chooser = QStringLiteral("京");
    int chooserIndex = 0;
    bool plateMarked = false; // Button3, once the letter box has been edited
    bool placeMarked = false; // Button4, once the place box has been edited
    int page = 0;
    std::optional<QStringList> answer; // of the last query that ran
    int breaksTyped = 0;               // Enter that went into the results box since that query
    int updates = 0, plateQueries = 0, placeQueries = 0;

    QStringList resultLines() const
    {
        QStringList lines(breaksTyped, QString());
        lines += answer ? *answer : QStringList{QString()};
        return lines;
    }
};

enum class Flavour { Letters, Place, Province };

// A box the user edits and what the model expects in it.
struct Box
{
    QWidget *widget;
    QString *text;
    bool *mark; // its 查询 button's mark, or null for the chooser
    Flavour flavour;
};

class Session
{
public:
    explicit Session(quint32 seed) : m_seed(seed), m_rng(seed), m_provinces(provinces())
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
    }
    ~Session() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    QString open();
    // One random action followed by the check of everything shown; a problem, or empty.
    QString step(int index);
    QString check() const;
    QString report(int index, const QString &problem) const;
    // One given action instead of a random one, then the same check: "type <box> <text>"
    // (over all of the box's text) or "enter <control>".
    QString scripted(const QString &action);
    QStringList resultLines() const { return FormDriving::shownLines(m_form->Memo_show); }
    // Everything shown that a replay must reproduce.
    QByteArray shownState() const;
    int windowsOpened() const { return m_windows; }

private:
    QString type();
    QString erase();
    QString paste();
    QString arrows();
    QString doubleClick();
    QString enter();
    QString clickQuery();
    QString clickUpdate();
    QString switchPage();
    QString close();
    QString undoInResults();
    QString typeInto(const Box &box, const QString &typed, bool replace);
    QString enterOn(QWidget *target, bool keypad);

    using Perform = QString (Session::*)();
    Perform drawAction();
    Box drawBox();
    QString focusByClick(QWidget *box);
    QString tabTo(QWidget *target);
    void press(QPushButton *button);
    void pickNamedItem();
    void log(const QString &what);

    QString piece(Flavour flavour);
    QString oddPiece();
    QString typedText(Flavour flavour);
    QString pastedText(Flavour flavour);
    QString hugeText(Flavour flavour);

    int bounded(int n) { return int(m_rng.bounded(n)); }
    bool chance(int percent) { return bounded(100) < percent; }
    QWidget *focus() const { return QApplication::focusWidget(); }

    quint32 m_seed;
    QRandomGenerator m_rng;
    const QStringList m_provinces;
    std::unique_ptr<TForm1> m_form;
    Expected m_x;
    UrlCatcher m_urls;
    int m_pressed[3] = {}; // 软件更新, plate 查询, place 查询, as counted from their signals
    int m_windows = 0;
    QStringList m_recent;
};

QString Session::open()
{
    // The old window goes first: its destructor empties the program-wide name and code.
    m_form.reset();
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    if (!QTest::qWaitForWindowActive(m_form.get()))
        return QStringLiteral("the window never became active");
    ++m_windows;
    m_x = Expected{};
    m_urls.urls.clear();
    std::fill(std::begin(m_pressed), std::end(m_pressed), 0);
    QObject::connect(m_form->Button2, &QPushButton::clicked, m_form.get(), [this] { ++m_pressed[0]; });
    QObject::connect(m_form->Button3, &QPushButton::clicked, m_form.get(), [this] { ++m_pressed[1]; });
    QObject::connect(m_form->Button4, &QPushButton::clicked, m_form.get(), [this] { ++m_pressed[2]; });
    return check();
}

QString Session::step(int index)
{
    log(QStringLiteral("#%1").arg(index));
    QString problem = (this->*drawAction())();
    // Let the window paint and run what it posted, as the event loop does between inputs;
    // not after every action, as a fast typist's paints coalesce too (and painting is slow).
    if (index % 16 == 0)
        QCoreApplication::processEvents();
    // Leaving the chooser with an item's name in it picks that item, as Return there does.
    if (focus() != m_form->ComboBox1)
        pickNamedItem();
    return problem.isEmpty() ? check() : problem;
}

Session::Perform Session::drawAction()
{
    struct Weight
    {
        Perform perform;
        int queryPage; // how often, while the query page is shown
        int aboutPage; // and while the About page is (its inputs and 查询 buttons are hidden)
    };
    // Enter and typing dominate, as in real use; closing is rare, since it starts a new window.
    static constexpr Weight weights[] = {
        {&Session::type, 220, 0},       {&Session::erase, 60, 0},         {&Session::paste, 100, 0},
        {&Session::arrows, 50, 0},      {&Session::doubleClick, 40, 0},   {&Session::enter, 260, 100},
        {&Session::clickQuery, 100, 0}, {&Session::clickUpdate, 20, 20},  {&Session::switchPage, 25, 60},
        {&Session::close, 2, 2},        {&Session::undoInResults, 20, 0},
    };
    const bool about = m_x.page == 1;
    int total = 0;
    for (const Weight &w : weights)
        total += about ? w.aboutPage : w.queryPage;
    int r = bounded(total);
    for (const Weight &w : weights) {
        r -= about ? w.aboutPage : w.queryPage;
        if (r < 0)
            return w.perform;
    }
    return &Session::enter;
}

void Session::log(const QString &what)
{
    if (what.startsWith(QLatin1Char('#'))) {
        m_recent.append(what);
        if (m_recent.size() > 8)
            m_recent.removeFirst();
    } else {
        m_recent.last() += QLatin1Char(' ') + what;
    }
}

// ---- text a user types or pastes -----------------------------------------------------------

QString Session::piece(Flavour flavour)
{
    enum Kind { Province, Letter, Digit, Fragment, PlaceWord, FullWidth, Emoji, Combining, Space };
    struct KindWeight
    {
        Kind kind;
        int letters, place, province;
    };
    static constexpr KindWeight kinds[] = {
        {Province, 5, 10, 60},  {Letter, 50, 10, 10},  {Digit, 5, 2, 0},
        {Fragment, 10, 40, 10}, {PlaceWord, 3, 20, 5}, {FullWidth, 5, 3, 3},
        {Emoji, 3, 3, 3},       {Combining, 3, 3, 3},  {Space, 3, 3, 2},
    };
    auto weightOf = [flavour](const KindWeight &k) {
        return flavour == Flavour::Letters ? k.letters : flavour == Flavour::Place ? k.place : k.province;
    };
    int total = 0;
    for (const KindWeight &k : kinds)
        total += weightOf(k);
    int r = bounded(total);
    Kind kind = Letter;
    for (const KindWeight &k : kinds) {
        r -= weightOf(k);
        if (r < 0) {
            kind = k.kind;
            break;
        }
    }
    // One draw per statement: the order of draws inside an expression is up to the compiler,
    // and a seed must replay the same session whichever compiler built the test.
    switch (kind) {
    case Province:
        return m_provinces[bounded(int(m_provinces.size()))];
    case Letter: {
        const char16_t first = chance(50) ? u'A' : u'a';
        return QChar(char16_t(first + bounded(26)));
    }
    case Digit:
        return QChar(char16_t(u'0' + bounded(10)));
    case Fragment: {
        // A piece of a real table line, so that queries find something.
        const QString line =
            toQString(lookup::PlateTable::line(std::size_t(bounded(int(lookup::PlateTable::lineCount())))));
        const int length = 1 + bounded(std::min(4, int(line.size())));
        return line.mid(bounded(int(line.size()) - length + 1), length);
    }
    case PlaceWord: {
        static const QString words[] = {QStringLiteral("省"), QStringLiteral("地区"), QStringLiteral("市"),
                                        QStringLiteral("（"), QStringLiteral("）")};
        return words[bounded(5)];
    }
    case FullWidth: {
        const char16_t first = chance(50) ? 0xFF21 : 0xFF41;
        return QChar(char16_t(first + bounded(26)));
    }
    case Emoji:
        return chance(50) ? QStringLiteral("🚗") : QStringLiteral("😀");
    case Combining:
        return QStringLiteral("e\u0301");
    case Space:
        return chance(70) ? QStringLiteral(" ") : QStringLiteral("\u3000");
    }
    return {};
}

QString Session::oddPiece()
{
    switch (bounded(14)) {
    case 0:
        return QChar(char16_t(0xD800 + bounded(0x400))); // lone high surrogate
    case 1:
        return QChar(char16_t(0xDC00 + bounded(0x400))); // lone low surrogate
    case 2:
        return QString(QChar(0));
    case 3: {
        static const char16_t marks[] = {0x200E, 0x200F, 0x202A, 0x202B, 0x202C,
                                         0x202D, 0x202E, 0x2066, 0x2069};
        return QChar(marks[bounded(int(std::size(marks)))]);
    }
    case 4:
        return chance(50) ? QStringLiteral("\u200D") : QStringLiteral("\u200B");
    case 5:
        return QStringLiteral("\uFEFF");
    case 6: {
        static const QString breaks[] = {QStringLiteral("\n"),     QStringLiteral("\r"),
                                         QStringLiteral("\r\n"),   QStringLiteral("\t"),
                                         QStringLiteral("\u2028"), QStringLiteral("\u2029")};
        return breaks[bounded(int(std::size(breaks)))];
    }
    case 7:
        return chance(50) ? QStringLiteral("\uFFFD") : QString(QChar(char16_t(0xFFFF)));
    case 8: {
        const int count = 1 + bounded(4);
        return QString(count, QChar(0x0300 + bounded(0x70))); // stacked combining marks
    }
    case 9:
        return QChar(char16_t(0x20 + bounded(0xD800 - 0x20))); // anything below the surrogates
    case 10: {
        const char32_t c = char32_t(0x10000 + bounded(0x100000)); // a surrogate pair
        return QString::fromUcs4(&c, 1);
    }
    case 11:
        return QChar(char16_t(bounded(0x20))); // a control character
    case 12:
        return QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064A\u0629"); // right-to-left text
    default:
        return QString(QChar(char16_t(0xFF01 + bounded(0x5E)))); // full-width punctuation and letters
    }
}

QString Session::typedText(Flavour flavour)
{
    const int pieces = flavour == Flavour::Place ? 1 + bounded(3) : 1 + bounded(2);
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += piece(flavour);
    return text;
}

QString Session::hugeText(Flavour flavour)
{
    // A pattern repeated out to the length, as a stray copy of a long document would be.
    const int length = chance(50) ? kHugePaste : 1000 + bounded(kHugePaste - 1000);
    QString pattern;
    for (int i = 1 + bounded(6); i > 0; --i)
        pattern += chance(30) ? oddPiece() : piece(flavour);
    QString text;
    text.reserve(length + pattern.size());
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    return text;
}

QString Session::pastedText(Flavour flavour)
{
    // Huge pastes are rare: every later key in that box lays all of it out again.
    const int r = bounded(1000);
    if (r < 70)
        return {};
    if (r < 74)
        return hugeText(flavour);
    QString text;
    for (int i = 1 + bounded(10); i > 0; --i)
        text += chance(40) ? oddPiece() : piece(flavour);
    return text;
}

// ---- the user's hands ----------------------------------------------------------------------

QString Session::focusByClick(QWidget *box)
{
    QWidget *area = box == m_form->ComboBox1 ? m_form->ComboBox1->lineEdit() : box;
    const QPoint at(2 + bounded(std::max(1, area->width() - 4)), area->height() / 2);
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, at);
    if (focus() != box)
        return QStringLiteral("a click on %1 left the focus on %2")
            .arg(box->objectName(), focus() ? focus()->objectName() : "nothing");
    return {};
}

// Moves the focus with Tab or Shift+Tab until it reaches the target.
QString Session::tabTo(QWidget *target)
{
    const bool back = chance(30);
    for (int i = 0; i < 12 && focus() != target; ++i) {
        QWidget *from = focus() ? focus() : m_form.get();
        if (back)
            QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(from, Qt::Key_Tab);
    }
    if (focus() != target)
        return QStringLiteral("%1 never reached %2").arg(back ? "Shift+Tab" : "Tab", target->objectName());
    return {};
}

Box Session::drawBox()
{
    switch (bounded(3)) {
    case 0:
        return {m_form->Edit1, &m_x.letters, &m_x.plateMarked, Flavour::Letters};
    case 1:
        return {m_form->Edit2, &m_x.place, &m_x.placeMarked, Flavour::Place};
    default:
        // Editing the chooser marks nothing.
        return {m_form->ComboBox1, &m_x.chooser, nullptr, Flavour::Province};
    }
}

// An edit of a box marks its 查询 button, even when the text comes out as it was.
void edited(const Box &box)
{
    if (box.mark)
        *box.mark = true;
}

QString Session::type()
{
    const Box box = drawBox();
    const QString typed = typedText(box.flavour);
    const bool replace = chance(60);
    log(QStringLiteral("type %1 %2 into %3")
            .arg(replace ? "over all with" : "at the end", shown(typed), box.widget->objectName()));
    return typeInto(box, typed, replace);
}

QString Session::typeInto(const Box &box, const QString &typed, bool replace)
{
    if (QString problem = focusByClick(box.widget); !problem.isEmpty())
        return problem;
    if (replace)
        QTest::keyClick(box.widget, Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(box.widget, Qt::Key_End);
    FormDriving::typeText(focus(), typed);
    *box.text = (replace ? QString() : *box.text) + typed;
    edited(box);
    return {};
}

QString Session::erase()
{
    const Box box = drawBox();
    QString &text = *box.text;
    const bool all = chance(50);
    const int count = 1 + bounded(3);
    const Qt::Key key = chance(50) ? Qt::Key_Backspace : Qt::Key_Delete;
    log(all ? QStringLiteral("select all in %1, %2")
                  .arg(box.widget->objectName(), key == Qt::Key_Delete ? "Delete" : "Backspace")
            : QStringLiteral("Backspace x%1 at the end of %2").arg(count).arg(box.widget->objectName()));
    if (QString problem = focusByClick(box.widget); !problem.isEmpty())
        return problem;
    const bool wasEmpty = text.isEmpty();
    if (all) {
        QTest::keyClick(box.widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box.widget, key);
        text.clear();
    } else {
        QTest::keyClick(box.widget, Qt::Key_End);
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(box.widget, Qt::Key_Backspace);
            // Backspace takes one character; a surrogate pair is one.
            if (text.size() >= 2 && text.back().isLowSurrogate() &&
                text.at(text.size() - 2).isHighSurrogate())
                text.chop(2);
            else
                text.chop(1);
        }
    }
    if (!wasEmpty)
        edited(box);
    return {};
}

QString Session::paste()
{
    const Box box = drawBox();
    const QString clip = pastedText(box.flavour);
    const bool replace = chance(60);
    log(QStringLiteral("paste %1 %2 into %3")
            .arg(shown(clip), replace ? "over all" : "at the end", box.widget->objectName()));
    QApplication::clipboard()->setText(clip);
    if (QString problem = focusByClick(box.widget); !problem.isEmpty())
        return problem;
    const bool hadText = !box.text->isEmpty();
    QTest::keyClick(box.widget, replace ? Qt::Key_A : Qt::Key_End,
                    replace ? Qt::ControlModifier : Qt::NoModifier);
    QTest::keyClick(box.widget, Qt::Key_V, Qt::ControlModifier);
    // All three boxes hold pasted text whole and as it is (they have no length limit): line
    // breaks, NUL and lone surrogates included.
    *box.text = (replace ? QString() : *box.text) + clip;
    if (!clip.isEmpty() || (replace && hadText))
        edited(box);
    return {};
}

QString Session::arrows()
{
    const int count = 1 + bounded(3);
    const bool down = chance(55);
    log(QStringLiteral("%1 x%2 in the chooser").arg(down ? "Down" : "Up").arg(count));
    if (QString problem = focusByClick(m_form->ComboBox1); !problem.isEmpty())
        return problem;
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(m_form->ComboBox1, down ? Qt::Key_Down : Qt::Key_Up);
        // The choice moves one item, stopping at either end; the box then shows that item,
        // and text typed over it stays while the choice cannot move.
        const int next = std::clamp(m_x.chooserIndex + (down ? 1 : -1), 0, int(m_provinces.size()) - 1);
        if (next != m_x.chooserIndex) {
            m_x.chooserIndex = next;
            m_x.chooser = m_provinces[next];
        }
    }
    return {};
}

QString Session::doubleClick()
{
    const bool letters = chance(50);
    QLineEdit *edit = letters ? m_form->Edit1 : m_form->Edit2;
    QString &text = letters ? m_x.letters : m_x.place;
    log(QStringLiteral("double-click %1").arg(edit->objectName()));
    // Press, release, then the second press that the system reports as a double-click.
    const QPoint at(2 + bounded(std::max(1, edit->width() - 4)), edit->height() / 2);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, at);
    if (!text.isEmpty()) {
        text.clear();
        (letters ? m_x.plateMarked : m_x.placeMarked) = true;
    }
    return {};
}

void Session::press(QPushButton *button)
{
    if (button == m_form->Button2) {
        ++m_x.updates;
    } else if (button == m_form->Button3) {
        ++m_x.plateQueries;
        m_x.answer = toList(lookup::LookupByPlate(toView(m_x.chooser), toView(m_x.letters)));
        m_x.breaksTyped = 0;
    } else if (button == m_form->Button4) {
        ++m_x.placeQueries;
        m_x.answer = toList(lookup::LookupByPlace(toView(m_x.place)));
        m_x.breaksTyped = 0;
    }
}

QString Session::enter()
{
    QList<QWidget *> targets = {m_form->PageControl1->tabBar(), m_form->Button2, nullptr};
    if (m_x.page == 0)
        targets += {m_form->Edit1,     m_form->Edit2,   m_form->ComboBox1,
                    m_form->Memo_show, m_form->Button3, m_form->Button4};
    QWidget *target = targets[bounded(int(targets.size()))];
    // nullptr: Enter wherever the focus happens to be, unless that is 退出.
    if (!target && (!focus() || focus() == m_form->Button1))
        target = m_form->PageControl1->tabBar();
    return enterOn(target, chance(30));
}

QString Session::enterOn(QWidget *target, bool keypad)
{
    if (target) {
        if (QString problem = tabTo(target); !problem.isEmpty())
            return problem;
    }
    QWidget *at = focus();
    log(QStringLiteral("%1 on %2").arg(keypad ? "keypad Enter" : "Return", at->objectName()));
    QTest::keyClick(at, keypad ? Qt::Key_Enter : Qt::Key_Return,
                    keypad ? Qt::KeypadModifier : Qt::NoModifier);

    // A focused push button takes Enter itself. In the place box Enter presses the place
    // 查询 once it is marked. Anywhere else Enter presses the first marked 查询 that is
    // shown (neither is, on the About page), or goes on to the focused control.
    auto *pressed = qobject_cast<QPushButton *>(at);
    if (!pressed && m_x.page == 0) {
        if (at == m_form->Edit2 && m_x.placeMarked)
            pressed = m_form->Button4;
        else
            pressed = m_x.plateMarked ? m_form->Button3 : m_x.placeMarked ? m_form->Button4 : nullptr;
    }
    if (pressed) {
        press(pressed);
    } else if (at == m_form->Memo_show) {
        ++m_x.breaksTyped; // a line break at the cursor, which a query leaves at the start
    } else if (at == m_form->ComboBox1) {
        pickNamedItem(); // and adds nothing to its list
    }
    return {};
}

void Session::pickNamedItem()
{
    if (const int i = int(m_provinces.indexOf(m_x.chooser)); i >= 0)
        m_x.chooserIndex = i;
}

QString Session::clickQuery()
{
    QPushButton *button = chance(50) ? m_form->Button3 : m_form->Button4;
    log(QStringLiteral("click %1").arg(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
    press(button);
    return {};
}

QString Session::undoInResults()
{
    // Reached by Tab, which leaves the text cursor where it was (a click would move it).
    log(QStringLiteral("Ctrl+Z in Memo_show"));
    if (QString problem = tabTo(m_form->Memo_show); !problem.isEmpty())
        return problem;
    QTest::keyClick(m_form->Memo_show, Qt::Key_Z, Qt::ControlModifier);
    // Only the user's own line breaks come undone, the last one first; the answer is no edit.
    if (m_x.breaksTyped > 0)
        --m_x.breaksTyped;
    return {};
}

QString Session::clickUpdate()
{
    log(QStringLiteral("click Button2"));
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    press(m_form->Button2);
    return {};
}

QString Session::switchPage()
{
    QTabBar *bar = m_form->PageControl1->tabBar();
    if (chance(70)) {
        // Mostly the other page's tab; now and then the shown one again.
        const int page = chance(85) ? 1 - m_x.page : m_x.page;
        log(QStringLiteral("click tab %1").arg(page));
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(page).center());
        m_x.page = page;
        return {};
    }
    const bool right = chance(50);
    log(QStringLiteral("%1 on the tab bar").arg(right ? "Right" : "Left"));
    if (QString problem = tabTo(bar); !problem.isEmpty())
        return problem;
    QTest::keyClick(bar, right ? Qt::Key_Right : Qt::Key_Left);
    m_x.page = std::clamp(m_x.page + (right ? 1 : -1), 0, 1);
    return {};
}

QString Session::close()
{
    const bool byKey = chance(50);
    log(byKey ? QStringLiteral("Tab to Button1, Return") : QStringLiteral("click Button1"));
    if (byKey) {
        if (QString problem = tabTo(m_form->Button1); !problem.isEmpty())
            return problem;
        QTest::keyClick(m_form->Button1, Qt::Key_Return);
    } else {
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    }
    if (m_form->isVisible())
        return QStringLiteral("退出 left the window open");
    if (m_pressed[0] != m_x.updates || m_pressed[1] != m_x.plateQueries || m_pressed[2] != m_x.placeQueries)
        return QStringLiteral("退出 pressed another button too");
    log(QStringLiteral("(closed; new window)"));
    return open();
}

// ---- what the user sees --------------------------------------------------------------------

QString Session::scripted(const QString &action)
{
    const QStringList words = action.split(QLatin1Char(' '));
    auto *control = m_form->findChild<QWidget *>(words.value(1));
    if (words.size() < 2 || !control)
        return QStringLiteral("no such action: ") + action;
    log(QStringLiteral("#scripted ") + action);
    QString problem;
    if (words[0] == QLatin1String("enter")) {
        problem = enterOn(control, false);
    } else {
        const Box box =
            control == m_form->Edit1   ? Box{m_form->Edit1, &m_x.letters, &m_x.plateMarked, Flavour::Letters}
            : control == m_form->Edit2 ? Box{m_form->Edit2, &m_x.place, &m_x.placeMarked, Flavour::Place}
                                       : Box{m_form->ComboBox1, &m_x.chooser, nullptr, Flavour::Province};
        problem = typeInto(box, words.mid(2).join(QLatin1Char(' ')), true);
    }
    if (focus() != m_form->ComboBox1)
        pickNamedItem();
    return problem.isEmpty() ? check() : problem;
}

QString Session::check() const
{
    const TForm1 &f = *m_form;
    auto differs = [](const char *what, const QString &actual, const QString &expected) {
        return QStringLiteral("%1 shows %2, expected %3")
            .arg(QLatin1String(what), shown(actual), shown(expected));
    };
    if (!f.isVisible())
        return QStringLiteral("the window is no longer shown");
    if (f.windowTitle() != kTitle)
        return differs("the title", f.windowTitle(), kTitle);
    const auto *status = f.StatusBar1->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel0"));
    if (!status || status->text() != kStatus)
        return differs("the status bar", status ? status->text() : QString(), kStatus);
    if (f.PageControl1->currentIndex() != m_x.page)
        return QStringLiteral("page %1 is shown, expected %2")
            .arg(f.PageControl1->currentIndex())
            .arg(m_x.page);

    if (f.Edit1->text() != m_x.letters)
        return differs("the letter box", f.Edit1->text(), m_x.letters);
    if (f.Edit2->text() != m_x.place)
        return differs("the place box", f.Edit2->text(), m_x.place);
    if (f.ComboBox1->currentText() != m_x.chooser)
        return differs("the chooser", f.ComboBox1->currentText(), m_x.chooser);
    if (f.ComboBox1->currentIndex() != m_x.chooserIndex)
        return QStringLiteral("the chooser's choice is item %1, expected %2")
            .arg(f.ComboBox1->currentIndex())
            .arg(m_x.chooserIndex);
    if (f.ComboBox1->count() != m_provinces.size())
        return QStringLiteral("the chooser lists %1 items, expected %2")
            .arg(f.ComboBox1->count())
            .arg(m_provinces.size());
    for (int i = 0; i < m_provinces.size(); ++i) {
        if (f.ComboBox1->itemText(i) != m_provinces[i])
            return differs("a chooser item", f.ComboBox1->itemText(i), m_provinces[i]);
    }

    if (f.Button3->isDefault() != m_x.plateMarked || f.Button4->isDefault() != m_x.placeMarked)
        return QStringLiteral("marks are Button3 %1, Button4 %2; expected %3, %4")
            .arg(f.Button3->isDefault())
            .arg(f.Button4->isDefault())
            .arg(m_x.plateMarked)
            .arg(m_x.placeMarked);
    if (m_pressed[0] != m_x.updates || m_pressed[1] != m_x.plateQueries || m_pressed[2] != m_x.placeQueries)
        return QStringLiteral("presses of 软件更新/plate 查询/place 查询 are %1/%2/%3, expected %4/%5/%6")
            .arg(m_pressed[0])
            .arg(m_pressed[1])
            .arg(m_pressed[2])
            .arg(m_x.updates)
            .arg(m_x.plateQueries)
            .arg(m_x.placeQueries);
    if (m_urls.urls.size() != m_x.updates)
        return QStringLiteral("%1 addresses opened for %2 presses of 软件更新")
            .arg(m_urls.urls.size())
            .arg(m_x.updates);
    const QString address = TForm1::UpdateBaseAddress() + QStringLiteral("Borvendal") + kVersion;
    for (const QUrl &url : m_urls.urls) {
        if (url.toString() != address)
            return differs("the update address", url.toString(), address);
    }

    const QStringList lines = m_x.resultLines();
    QTextBlock block = f.Memo_show->document()->firstBlock();
    for (int i = 0; i < lines.size(); ++i, block = block.next()) {
        if (!block.isValid())
            return QStringLiteral("the results box has %1 lines, expected %2").arg(i).arg(lines.size());
        if (block.text() != lines[i])
            return QStringLiteral("results line %1 is %2, expected %3")
                .arg(i)
                .arg(shown(block.text()), shown(lines[i]));
    }
    if (block.isValid())
        return QStringLiteral("the results box has %1 lines, expected %2")
            .arg(f.Memo_show->document()->blockCount())
            .arg(lines.size());
    return {};
}

QString Session::report(int index, const QString &problem) const
{
    return QStringLiteral("seed %1 (TAVELNOR_SOAK_SEED=%1 replays it), action #%2: %3\nlast actions:\n  %4")
        .arg(m_seed)
        .arg(index)
        .arg(problem, m_recent.join(QStringLiteral("\n  ")));
}

QByteArray Session::shownState() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &s :
         {m_form->Memo_show->toPlainText(), m_form->Edit1->text(), m_form->Edit2->text(),
          m_form->ComboBox1->currentText(), QString::number(m_form->PageControl1->currentIndex())}) {
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(s.utf16()), s.size() * 2));
        hash.addData(QByteArrayView("\x1f", 1));
    }
    return hash.result();
}

// The seed of this run: TAVELNOR_SOAK_SEED (decimal) when set, else the fixed default.
std::optional<quint32> soakSeed()
{
    const QString value = qEnvironmentVariable("TAVELNOR_SOAK_SEED");
    if (value.isEmpty())
        return kDefaultSeed;
    bool ok = false;
    const quint32 seed = value.toUInt(&ok);
    return ok ? std::optional<quint32>(seed) : std::nullopt;
}

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void session();
    void sameSeedSameSession();
    void knownStepsShowKnownLines_data();
    void knownStepsShowKnownLines();
};

void SoakTest::initTestCase()
{
    g_testLog = qInstallMessageHandler(withoutFontFallbackNotes);
    QVERIFY(StyleManager::trySetStyle(QStringLiteral("TabletDark")));
}

void SoakTest::session()
{
    const std::optional<quint32> seed = soakSeed();
    QVERIFY2(seed, "TAVELNOR_SOAK_SEED must be a decimal number below 2^32");
    qInfo("soak seed %u, %d actions", *seed, kSessionActions);
    QElapsedTimer clock;
    clock.start();

    Session session(*seed);
    const QString opened = session.open();
    QVERIFY2(opened.isEmpty(), qPrintable(session.report(0, opened)));
    for (int i = 1; i <= kSessionActions; ++i) {
        const QString problem = session.step(i);
        QVERIFY2(problem.isEmpty(), qPrintable(session.report(i, problem)));
    }
    // The digest tells whether two builds (say, with and without sanitizers) ran the same session.
    qInfo("%d actions in %lld ms, %d windows, final state %s", kSessionActions, clock.elapsed(),
          session.windowsOpened(), session.shownState().toHex().left(16).constData());
}

void SoakTest::sameSeedSameSession()
{
    // A reported seed is only worth something if it replays the same session; another seed
    // must give another one, or the seed is not what drives it.
    const quint32 seed = soakSeed().value_or(kDefaultSeed);
    auto run = [](quint32 s, QString *problem) {
        Session session(s);
        QByteArray trail;
        *problem = session.open();
        for (int i = 1; i <= 300 && problem->isEmpty(); ++i) {
            *problem = session.step(i);
            trail += session.shownState();
            if (!problem->isEmpty())
                *problem = session.report(i, *problem);
        }
        return trail;
    };
    QString problem;
    const QByteArray first = run(seed, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(run(seed, &problem), first);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(run(seed + 1, &problem) != first);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void SoakTest::knownStepsShowKnownLines_data()
{
    // The model's answers come from the library; these steps pin a few of them to the lines a
    // user reads, so a model and a form that are wrong in the same way still fail.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("lines");

    const QStringList shanghai{"type Edit2 上海", "enter Edit2"};
    QTest::newRow("place") << shanghai
                           << QStringList{"沪A上海市（沪）上海市", "沪B上海市（沪）上海市",
                                          "沪C上海市（沪）上海市", "沪D上海市（沪）上海市",
                                          "沪R上海市（沪）崇明、长兴、横沙"};
    QTest::newRow("then a plate") << shanghai + QStringList{"type Edit1 d", "enter Edit1"}
                                  << QStringList{"京D北京市（京）北京市"};
    QTest::newRow("then a place again, both marked")
        << shanghai + QStringList{"type Edit1 d", "enter Edit1", "type Edit2 重庆市", "enter Edit2"}
        << QStringList{"川N四川省（川）原为四川省涪陵市代码，重庆批准为直辖后空缺",
                       "川P四川省（川）原为四川省黔江市代码，重庆批准为直辖后空缺",
                       "渝A重庆市（渝）重庆市区（江南）",
                       "渝B重庆市（渝）重庆市区（江北）",
                       "渝C重庆市（渝）永川区",
                       "渝F重庆市（渝）万州区",
                       "渝G重庆市（渝）涪陵区",
                       "渝H重庆市（渝）黔江区"};
    QTest::newRow("only the plate marked, Enter in the place box")
        << QStringList{"type ComboBox1 粤", "type Edit1 b", "enter Edit2"}
        << QStringList{"粤B广东省（粤）深圳市"};
    QTest::newRow("Enter in the results box runs the marked query again, shown once")
        << QStringList{"type Edit1 d", "enter Edit1", "enter Memo_show"}
        << QStringList{"京D北京市（京）北京市"};
    QTest::newRow("nothing marked: nothing runs, the results box takes a line break")
        << QStringList{"enter Edit1", "enter Edit2", "enter Memo_show"} << QStringList{"", ""};
}

void SoakTest::knownStepsShowKnownLines()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, lines);

    Session session(kDefaultSeed);
    const QString opened = session.open();
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
    for (int i = 0; i < actions.size(); ++i) {
        const QString problem = session.scripted(actions[i]);
        QVERIFY2(problem.isEmpty(), qPrintable(session.report(i + 1, problem)));
    }
    QCOMPARE(session.resultLines(), lines);
}

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
