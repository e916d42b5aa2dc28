// The query page driven as a user drives it: keys, clicks and double-clicks on the real form.
#include "FormDriving.h"
#include "StyleManager.h"
#include "Unit1.h"
#include "UrlCatcher.h"
#include "Utf16.h"

#include "Lookups.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>

#include <memory>

using FormDriving::kNoResult;
using FormDriving::shownLines;
using FormDriving::toList;
using FormDriving::typeText;

// Drives a real TForm1 with simulated keys and clicks and compares the lines in Memo_show with
// written answers or with a direct call of the lookup functions. QtTest runs the private slots,
// feeding a test the rows of the slot that has its name plus _data. The state under test is the
// form's pair of marks: changing Edit1 makes Button3 a default button, changing Edit2 does so for
// Button4, and Enter picks between them by focus. A fresh form is built before a test or row and
// dropped after it, so marks, texts and undo history do not carry over.
class QueryPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enterKey_data();
    void enterKey();
    void typicalRequestByKeyboardAlone();
    void initialInputs();
    void doubleClickEmptiesTheBox();
    void doubleClickOnAnEmptyBoxChangesNothing();
    void queries_data();
    void queries();
    void longAnswerIsShownFromItsFirstLine();
    void sameQueryTwiceShowsItsAnswerOnce();
    void enterInTheChooserLeavesItsListAlone();
    void pasteInTheChooserSurvivesEnter();
    void pastedTextIsKeptWholeAndAnswered_data();
    void pastedTextIsKeptWholeAndAnswered();
    void resultsAreEditable();
    void userStepsShowTheirAnswers_data();
    void userStepsShowTheirAnswers();
    void answerIsNoUndoStep();

private:
    void select(QLineEdit *edit, const QString &text);

    // Owned here and replaced by init(); pointers to its controls are valid within one test or row
    // only.
    std::unique_ptr<TForm1> m_form;
};

void QueryPageTest::initTestCase()
{
    // The style has to be set before init() builds the first form. If this check fails, QtTest
    // runs none of the tests.
    QVERIFY(StyleManager::trySetStyle(QStringLiteral("TabletDark")));
}

void QueryPageTest::init()
{
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    // Keyboard focus exists only in the active window, so without this wait the setFocus() and
    // focusWidget() checks in the tests would depend on timing.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void QueryPageTest::cleanup()
{
    // Destroys the form after each row, also after a failed one, so the next init() starts with no
    // old window that could hold the focus.
    m_form.reset();
}

// Replaces a box's text by typing, as a user does after selecting all of it.
void QueryPageTest::select(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Deleting first makes an empty text work too: select(edit, "") leaves the box empty, where
    // typing nothing over the selection would leave the old text.
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// Rows pair a history of typing with a focused control and name the one button that Enter must
// press.
void QueryPageTest::enterKey_data()
{
    QTest::addColumn<QString>("changed"); // boxes typed into, in order: 1 = letter box, 2 = place box
    QTest::addColumn<QString>("focus");   // control that has the focus when Enter is pressed
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed"); // the button Enter pressed, or none

    const int ret = Qt::Key_Return;
    // Plain C strings, so that addRow() below can format them with %s into the row name.
    struct Row
    {
        const char *changed;
        const char *focus;
        const char *pressed;
    };
    // The rows spell out one rule. A focused button is pressed itself. Edit1 prefers Button3 and
    // Edit2 prefers Button4 if that one is marked; otherwise the marked one is taken, and with
    // both marked the other controls get Button3. The order of typing does not matter: "21" gives
    // Button4 from Edit2 but Button3 from Memo_show, and "12" gives the same from Edit2 and
    // Button3 from ComboBox1.
    const Row rows[] = {
        {"", "Edit1", "none"},         {"", "Edit2", "none"},          {"", "ComboBox1", "none"},
        {"", "Memo_show", "none"},     {"1", "Edit1", "Button3"},      {"1", "Edit2", "Button3"},
        {"1", "ComboBox1", "Button3"}, {"1", "Memo_show", "Button3"},  {"1", "PageControl1", "Button3"},
        {"2", "Edit1", "Button4"},     {"2", "Edit2", "Button4"},      {"2", "ComboBox1", "Button4"},
        {"2", "Memo_show", "Button4"}, {"12", "Edit2", "Button4"},     {"21", "Edit2", "Button4"},
        {"21", "Edit1", "Button3"},    {"21", "Memo_show", "Button3"}, {"", "Button1", "Button1"},
        {"", "Button2", "Button2"},    {"", "Button3", "Button3"},     {"1", "Button4", "Button4"},
        {"12", "Button2", "Button2"},  {"12", "Edit1", "Button3"},     {"12", "ComboBox1", "Button3"},
    };
    for (const Row &r : rows) {
        QTest::addRow("changed '%s', focus %s", r.changed, r.focus)
            << QString::fromLatin1(r.changed) << QString::fromLatin1(r.focus) << 0 << ret
            << QString::fromLatin1(r.pressed);
    }
    // The keypad's Enter is a different key code from Return, so it needs a row of its own;
    // enterKey() adds the keypad modifier for it.
    QTest::newRow("keypad Enter in the place box") << "2"
                                                   << "Edit2" << 0 << int(Qt::Key_Enter) << "Button4";
    // On the About page the 查询 buttons cannot take the focus, so Enter presses nothing.
    QTest::newRow("About page, tab bar focused") << "1"
                                                 << "PageControl1" << 1 << ret << "none";
}

void QueryPageTest::enterKey()
{
    QFETCH(QString, changed);
    QFETCH(QString, focus);
    QFETCH(int, page);
    QFETCH(int, key);
    QFETCH(QString, pressed);

    // Typing is what sets the marks, so it comes before the focus is placed. Both texts differ
    // from the initial A and 北京, which lets the answer show whether the typed or the initial text
    // was used.
    for (QChar box : changed)
        select(box == u'1' ? m_form->Edit1 : m_form->Edit2,
               box == u'1' ? QStringLiteral("b") : QStringLiteral("四川"));

    // Keyed by object name, so a recorded click can be compared directly with the button name in
    // the row. The spies are held by pointer because a QSignalSpy cannot be copied.
    QMap<QString, std::shared_ptr<QSignalSpy>> spies;
    for (QPushButton *b : {m_form->Button1, m_form->Button2, m_form->Button3, m_form->Button4})
        spies[b->objectName()] = std::make_shared<QSignalSpy>(b, &QPushButton::clicked);
    UrlCatcher urls; // sees 软件更新's address, so no browser is started
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");

    // The page is switched before the focus is set, since hiding a page takes the focus away from
    // the controls on it.
    m_form->PageControl1->setCurrentIndex(page);
    // A QTabWidget passes its focus on to its tab bar, so the bar is what focusWidget() reports
    // and what the next check has to compare with.
    QWidget *target = focus == QLatin1String("PageControl1") ? m_form->PageControl1->tabBar()
                                                             : m_form->findChild<QWidget *>(focus);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    // Adds a name once per click, so a button pressed twice or a second button pressed along with
    // the right one makes the list too long and fails the comparison.
    QStringList clicked;
    for (auto it = spies.cbegin(); it != spies.cend(); ++it)
        for (int i = 0; i < it.value()->count(); ++i)
            clicked.append(it.key());
    QCOMPARE(clicked, pressed == QLatin1String("none") ? QStringList() : QStringList{pressed});

    // What ran is what the user sees.
    if (pressed == QLatin1String("Button3"))
        QCOMPARE(shownLines(m_form->Memo_show),
                 toList(lookup::LookupByPlate(u"京", changed.contains(u'1') ? u"b" : u"A")));
    // The expected lines come from the lookup itself, with 四川 if the place box was typed into and
    // the initial 北京 if not; what is tested here is which query ran and on which input.
    if (pressed == QLatin1String("Button4"))
        QCOMPARE(shownLines(m_form->Memo_show),
                 toList(lookup::LookupByPlace(changed.contains(u'2') ? u"四川" : u"北京")));
    // Button1 closes the form, which is seen by its no longer being visible.
    if (pressed == QLatin1String("Button1"))
        QVERIFY(!m_form->isVisible());
    // Enter that presses nothing goes on to the focused control: the results box takes it
    // as a line break.
    if (pressed == QLatin1String("none"))
        QCOMPARE(m_form->Memo_show->toPlainText(),
                 target == m_form->Memo_show ? QStringLiteral("\n") : QString());
    QCOMPARE(urls.urls.size(), pressed == QLatin1String("Button2") ? 1 : 0);
}

void QueryPageTest::typicalRequestByKeyboardAlone()
{
    // Tab from 退出 to the chooser, pick 粤 with the arrow keys, Tab to the letter box (which
    // selects its text), type b, press Enter.
    QWidget *focus = QApplication::focusWidget();
    // The key must go to whichever control has the focus at that moment, so the focus is read
    // again after each Tab.
    while (focus != m_form->ComboBox1) {
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    while (m_form->ComboBox1->currentText() != QStringLiteral("粤"))
        QTest::keyClick(m_form->ComboBox1, Qt::Key_Down);
    QTest::keyClick(m_form->ComboBox1, Qt::Key_Tab);
    // The second Tab is sent to the control the first one reached; it is this one that must land
    // on Edit1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->Edit1);
    // Nothing is cleared first. The box still holds A, so the answer for 粤B comes out only if
    // arriving by Tab has selected that A and the b replaces it.
    QTest::keyClicks(m_form->Edit1, QStringLiteral("b"));
    QTest::keyClick(m_form->Edit1, Qt::Key_Return);
    QCOMPARE(shownLines(m_form->Memo_show), QStringList{QStringLiteral("粤B广东省（粤）深圳市")});
}

void QueryPageTest::initialInputs()
{
    // Many other tests rely on these starting values without setting them, for example where a
    // bare click on Button3 is expected to give the line for 京A.
    QCOMPARE(m_form->ComboBox1->currentText(), QStringLiteral("京"));
    QCOMPARE(m_form->Edit1->text(), QStringLiteral("A"));
    QCOMPARE(m_form->Edit2->text(), QStringLiteral("北京"));
    QVERIFY(m_form->Memo_show->toPlainText().isEmpty());

    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    QCOMPARE(shownLines(m_form->Memo_show), QStringList{QStringLiteral("京A北京市（京）北京市")});
    QTest::mouseClick(m_form->Button4, Qt::LeftButton);
    const QStringList jing = shownLines(m_form->Memo_show);
    // Thirteen lines for the place 北京, one fewer than the plate query for 京 with no letter gives,
    // because 南京市 contains 京 but not 北京.
    QCOMPARE(jing.size(), 13);
    for (const QString &line : jing)
        QVERIFY(line.startsWith(QStringLiteral("京")) && line.contains(QStringLiteral("北京市（京）")));
    // Clicking 查询 runs the query but marks nothing.
    QVERIFY(!m_form->Button3->isDefault() && !m_form->Button4->isDefault());
}

void QueryPageTest::doubleClickEmptiesTheBox()
{
    QSignalSpy changed(m_form->Edit1, &QLineEdit::textChanged);
    QTest::mouseDClick(m_form->Edit1, Qt::LeftButton);
    QVERIFY(m_form->Edit1->text().isEmpty());
    // Exactly one change: the text goes in one step and the double-click does not also report a
    // change of its own.
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_form->Button3->isDefault());
    QVERIFY(!m_form->Button4->isDefault());
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    const QStringList lines = shownLines(m_form->Memo_show);
    // With no letter, 京 is looked for anywhere in a line: the 13 Beijing lines plus 苏A, whose 南京市
    // contains it. With the letter A the 苏A line is not in the answer, as initialInputs() shows.
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines.last(), QStringLiteral("苏A江苏省（苏）南京市"));

    QTest::mouseDClick(m_form->Edit2, Qt::LeftButton);
    QVERIFY(m_form->Edit2->text().isEmpty());
    QVERIFY(m_form->Button4->isDefault());
    // Both are marked now: Enter in the place box asks for the (empty) place, elsewhere the
    // plate query, created first, runs.
    m_form->Edit2->setFocus();
    QTest::keyClick(m_form->Edit2, Qt::Key_Return);
    // An empty place finds nothing, unlike an empty letter box, which widens the plate query to
    // all lines with the province.
    QCOMPARE(shownLines(m_form->Memo_show), QStringList{kNoResult});
    m_form->Edit1->setFocus();
    QTest::keyClick(m_form->Edit1, Qt::Key_Return);
    QCOMPARE(shownLines(m_form->Memo_show).size(), 14);
}

void QueryPageTest::doubleClickOnAnEmptyBoxChangesNothing()
{
    // Puts the focus in Edit2 so that the last check also shows that merely visiting that box does
    // not mark Button4.
    m_form->Edit2->setFocus();
    QTest::mouseDClick(m_form->Edit1, Qt::LeftButton);
    // Created after the first double-click, which empties the box and does change it; only the
    // second one, on the empty box, is counted.
    QSignalSpy changed(m_form->Edit1, &QLineEdit::textChanged);
    QTest::mouseDClick(m_form->Edit1, Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_form->Edit1->text().isEmpty());
    QVERIFY(!m_form->Button4->isDefault());
}

// The columns also choose the query: a row with province and letters both empty runs the place
// query, any other row runs the plate query.
void QueryPageTest::queries_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no match") << "京"
                              << "AB"
                              << "" << QStringList{kNoResult};
    // The brackets here are ASCII ones, while the result lines in these tests use full-width （）,
    // so the two must not be treated as equal.
    QTest::newRow("place no match") << ""
                                    << ""
                                    << "黑龙江省(黑)" << QStringList{kNoResult};
    QTest::newRow("蒙M with its ideographic spaces")
        << ""
        << ""
        << "阿拉善盟" << QStringList{QStringLiteral("蒙M\u3000内蒙古（蒙）\u3000阿拉善盟")};
    // The blank at the end belongs to the expected line; trimming the answer anywhere on its way
    // to the box would fail this row.
    QTest::newRow("云S with its trailing blank")
        << ""
        << ""
        << "临沧" << QStringList{QStringLiteral("云S云南省（云）临沧地区 ")};
    // One plate may have two lines. Both must be shown, and the lower-case a must find 云A.
    QTest::newRow("typed province, lower letter")
        << "云"
        << "a"
        << ""
        << QStringList{QStringLiteral("云A云南省（云）昆明市"), QStringLiteral("云A云南省（云）东川市")};
    QTest::newRow("long lines wrap, stay one line each")
        << ""
        << ""
        << "重庆批准"
        << QStringList{QStringLiteral("川N四川省（川）原为四川省涪陵市代码，重庆批准为直辖后空缺"),
                       QStringLiteral("川P四川省（川）原为四川省黔江市代码，重庆批准为直辖后空缺")};
}

void QueryPageTest::queries()
{
    QFETCH(QString, province);
    QFETCH(QString, letters);
    QFETCH(QString, place);
    QFETCH(QStringList, expected);

    QPushButton *button = m_form->Button4;
    if (!province.isEmpty() || !letters.isEmpty()) {
        // Selecting the old province first lets the typed one replace it; otherwise 云 would be
        // added to 京.
        m_form->ComboBox1->lineEdit()->selectAll();
        m_form->ComboBox1->setFocus();
        typeText(m_form->ComboBox1, province);
        select(m_form->Edit1, letters);
        button = m_form->Button3;
    } else {
        select(m_form->Edit2, place);
    }
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shownLines(m_form->Memo_show), expected);
    // Compares the raw text as well, which rules out a line break after the last line and wrapped
    // lines being split by real breaks.
    QCOMPARE(m_form->Memo_show->toPlainText(), expected.join(QLatin1Char('\n')));
}

void QueryPageTest::longAnswerIsShownFromItsFirstLine()
{
    m_form->ComboBox1->setFocus();
    m_form->ComboBox1->lineEdit()->selectAll();
    QTest::keyClick(m_form->ComboBox1, Qt::Key_Delete);
    // With no province, a full-width bracket matches a great many lines, which gives an answer far
    // taller than the box.
    select(m_form->Edit1, QStringLiteral("（"));
    QTest::keyClick(m_form->Edit1, Qt::Key_Return);
    const QStringList lines = shownLines(m_form->Memo_show);
    QCOMPARE(lines, toList(lookup::LookupByPlate(u"", u"（")));
    QVERIFY(lines.size() > 300);
    // Makes the next check meaningful: if everything fitted, a scroll value of 0 would prove
    // nothing.
    QVERIFY(m_form->Memo_show->verticalScrollBar()->maximum() > 0);
    QCOMPARE(m_form->Memo_show->verticalScrollBar()->value(), 0);
    // A point just inside the top left corner must fall in the first line, so the view really
    // starts there.
    QVERIFY(m_form->Memo_show->cursorForPosition(QPoint(5, 5)).block().text() == lines.first());
}

void QueryPageTest::sameQueryTwiceShowsItsAnswerOnce()
{
    select(m_form->Edit2, QStringLiteral("四川省"));
    QTest::keyClick(m_form->Edit2, Qt::Key_Return);
    const QStringList first = shownLines(m_form->Memo_show);
    QCOMPARE(first.size(), 24);
    QTest::keyClick(m_form->Edit2, Qt::Key_Return);
    // The second answer must replace the first; adding to it would give 48 lines instead of 24.
    QCOMPARE(shownLines(m_form->Memo_show), first);
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    QCOMPARE(shownLines(m_form->Memo_show), QStringList{QStringLiteral("京A北京市（京）北京市")});
}

void QueryPageTest::enterInTheChooserLeavesItsListAlone()
{
    m_form->ComboBox1->setFocus();
    m_form->ComboBox1->lineEdit()->selectAll();
    // An editable QComboBox by default adds typed text to its list when Enter is pressed, which is
    // what the count below guards against.
    typeText(m_form->ComboBox1, QStringLiteral("北京市（京）"));
    QTest::keyClick(m_form->ComboBox1, Qt::Key_Return); // no mark yet: goes to the chooser
    // Emptying the letter box marks Button3, so the next Enter in the chooser runs the plate query
    // instead of going to the chooser.
    select(m_form->Edit1, QString());
    m_form->ComboBox1->setFocus();
    QTest::keyClick(m_form->ComboBox1, Qt::Key_Return); // presses Button3
    QCOMPARE(m_form->ComboBox1->count(), 31);
    QCOMPARE(m_form->ComboBox1->currentText(), QStringLiteral("北京市（京）"));
    // 13 and not 14, because the longer province text is not in the 苏A line that a bare 京 also
    // finds.
    QCOMPARE(shownLines(m_form->Memo_show).size(), 13);
}

void QueryPageTest::pasteInTheChooserSurvivesEnter()
{
    // A completer would put back its last completion over pasted text.
    m_form->ComboBox1->setFocus();
    // Places the cursor behind 京 so that the paste adds to it and gives 京新.
    QTest::keyClick(m_form->ComboBox1, Qt::Key_End);
    QApplication::clipboard()->setText(QStringLiteral("新"));
    QTest::keyClick(m_form->ComboBox1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_form->ComboBox1->currentText(), QStringLiteral("京新"));
    m_form->ComboBox1->lineEdit()->selectAll();
    // Neither letter nor place box has been changed, so no button is marked and Enter reaches the
    // chooser's own handling, where the text could be replaced or added to the list.
    QTest::keyClick(m_form->ComboBox1, Qt::Key_Return);
    QCOMPARE(m_form->ComboBox1->currentText(), QStringLiteral("京新"));
    QCOMPARE(m_form->ComboBox1->count(), 31);
}

void QueryPageTest::pastedTextIsKeptWholeAndAnswered_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");

    const QString huge = QString(100000, QLatin1Char('a'));
    QTest::newRow("100,000 letters into the letter box") << "Edit1" << huge;
    // 50,000 times 北 followed by 50,000 times 市.
    QTest::newRow("100,000 characters into the place box")
        << "Edit2" << QString(50000, QStringLiteral("北京").at(0)) + QString(50000, QChar(0x5E02));
    // The high half stands before the text and the low half after it, so they never form a pair. A
    // detour through UTF-8 would replace them and fail the comparison.
    QTest::newRow("lone surrogates") << "Edit2"
                                     << QString(QChar(0xD800)) + QStringLiteral("北京") + QChar(0xDC00);
    QTest::newRow("right-to-left mark") << "Edit2" << QStringLiteral("\u200F北京");
    // One character for the user, but two UTF-16 units in the string.
    QTest::newRow("emoji") << "Edit1" << QStringLiteral("🚗");
    QTest::newRow("full-width letter") << "Edit1" << QStringLiteral("Ａ");
    // Three characters with the NUL in the middle; code that treats the text as a C string would
    // stop after 北.
    QTest::newRow("NUL inside") << "Edit2" << QStringLiteral("北") + QChar(0) + QStringLiteral("京");
}

void QueryPageTest::pastedTextIsKeptWholeAndAnswered()
{
    QFETCH(QString, box);
    QFETCH(QString, text);

    auto *edit = m_form->findChild<QLineEdit *>(box);
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    // Selects the initial text so that the paste replaces it; otherwise the box would hold both
    // and the comparison below would fail.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // The box keeps all of it: no length limit, and nothing dropped.
    QCOMPARE(edit->text(), text);
    // Pasting has to mark the box's button just as typing does, or Enter would leave the results
    // box empty.
    QTest::keyClick(edit, Qt::Key_Return);

    // Computed from what the box now holds, so a row needs no written answer. For Edit1 the
    // province is the chooser's initial 京.
    const auto expected =
        box == QLatin1String("Edit1")
            ? lookup::LookupByPlate(toView(m_form->ComboBox1->currentText()), toView(edit->text()))
            : lookup::LookupByPlace(toView(edit->text()));
    QCOMPARE(shownLines(m_form->Memo_show), toList(expected));
}

void QueryPageTest::resultsAreEditable()
{
    QTest::mouseClick(m_form->Button4, Qt::LeftButton);
    m_form->Memo_show->setFocus();
    QTest::keyClick(m_form->Memo_show, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m_form->Memo_show, QStringLiteral("x"));
    // Ctrl+End put the cursor behind the last line, which ends in 北京市, so the x directly follows
    // it.
    QVERIFY(m_form->Memo_show->toPlainText().endsWith(QStringLiteral("北京市x")));
    QTest::keyClick(m_form->Memo_show, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_form->Memo_show, Qt::Key_C, Qt::ControlModifier);
    // The first line with its break shows that the copy spans several lines and separates them by
    // a plain line feed.
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("京A北京市（京）北京市\n")));
}

void QueryPageTest::userStepsShowTheirAnswers_data()
{
    // Steps: "<box> <text> ↵" selects all in the box by a click and Ctrl+A, types the text
    // (if any) and presses Enter there (if ↵); "click <button>"; "dblclick <box>". The answer
    // after the last step is written out as the user reads it.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");

    const QStringList shanghai{
        QStringLiteral("沪A上海市（沪）上海市"), QStringLiteral("沪B上海市（沪）上海市"),
        QStringLiteral("沪C上海市（沪）上海市"), QStringLiteral("沪D上海市（沪）上海市"),
        QStringLiteral("沪R上海市（沪）崇明、长兴、横沙")};
    QTest::newRow("place by Enter") << QStringList{"Edit2 上海 ↵"} << shanghai;
    // The chooser still says 京, so the letter alone moves the answer from the place query to plate
    // 京D.
    QTest::newRow("then the letter, Enter in the letter box")
        << QStringList{"Edit2 上海 ↵", "Edit1 d ↵"} << QStringList{QStringLiteral("京D北京市（京）北京市")};
    QTest::newRow("then a place, Enter in the place box: the place's lines")
        << QStringList{"Edit2 上海 ↵", "Edit1 d ↵", "Edit2 四川 ↵"}
        << QStringList{QStringLiteral("藏H西藏（藏）驻四川省天全县车辆管理所"),
                       QStringLiteral("川A四川省（川）成都市"),
                       QStringLiteral("川B四川省（川）绵阳市"),
                       QStringLiteral("川C四川省（川）自贡市"),
                       QStringLiteral("川D四川省（川）攀枝花市"),
                       QStringLiteral("川E四川省（川）泸州市"),
                       QStringLiteral("川F四川省（川）德阳市"),
                       QStringLiteral("川H四川省（川）广元市"),
                       QStringLiteral("川J四川省（川）遂宁市"),
                       QStringLiteral("川K四川省（川）内江市"),
                       QStringLiteral("川L四川省（川）乐山市"),
                       QStringLiteral("川M四川省（川）资阳市"),
                       QStringLiteral("川N四川省（川）原为四川省涪陵市代码，重庆批准为直辖后空缺"),
                       QStringLiteral("川P四川省（川）原为四川省黔江市代码，重庆批准为直辖后空缺"),
                       QStringLiteral("川Q四川省（川）宜宾市"),
                       QStringLiteral("川R四川省（川）南充市"),
                       QStringLiteral("川S四川省（川）达州市"),
                       QStringLiteral("川T四川省（川）雅安市"),
                       QStringLiteral("川U四川省（川）阿坝藏族羌族自治州"),
                       QStringLiteral("川V四川省（川）甘孜藏族自治州"),
                       QStringLiteral("川W四川省（川）凉山彝族自治州"),
                       QStringLiteral("川X四川省（川）广安市"),
                       QStringLiteral("川Y四川省（川）巴中市"),
                       QStringLiteral("川Z四川省（川）眉山市")};
    // Edit2 is typed into last, but without Enter. Both buttons are now marked, and from the
    // chooser Button3 wins whatever was typed last.
    QTest::newRow("both marked, Enter in the chooser: the plate's line")
        << QStringList{"Edit2 上海 ↵", "Edit1 d ↵", "Edit2 四川", "ComboBox1 ↵"}
        << QStringList{QStringLiteral("京D北京市（京）北京市")};
    QTest::newRow("only the letter marked, Enter in the place box: the plate's line")
        << QStringList{"Edit1 b", "Edit2 ↵"} << QStringList{QStringLiteral("京B北京市（京）北京市")};
    QTest::newRow("typed province, lower-case letter")
        << QStringList{"ComboBox1 粤", "Edit1 b ↵"} << QStringList{QStringLiteral("粤B广东省（粤）深圳市")};
    QTest::newRow("emptied letter box: every line with the province")
        << QStringList{"dblclick Edit1", "Edit1 ↵"}
        << QStringList{QStringLiteral("京A北京市（京）北京市"), QStringLiteral("京B北京市（京）北京市"),
                       QStringLiteral("京C北京市（京）北京市"), QStringLiteral("京D北京市（京）北京市"),
                       QStringLiteral("京E北京市（京）北京市"), QStringLiteral("京F北京市（京）北京市"),
                       QStringLiteral("京G北京市（京）北京市"), QStringLiteral("京H北京市（京）北京市"),
                       QStringLiteral("京J北京市（京）北京市"), QStringLiteral("京K北京市（京）北京市"),
                       QStringLiteral("京L北京市（京）北京市"), QStringLiteral("京M北京市（京）北京市"),
                       QStringLiteral("京Y北京市（京）北京市"), QStringLiteral("苏A江苏省（苏）南京市")};
    QTest::newRow("administrative words are dropped from the place")
        << QStringList{"Edit2 上海市 ↵"} << shanghai;
    // The message is written out here instead of using kNoResult, so a change of its wording does
    // not go unnoticed.
    QTest::newRow("no such plate") << QStringList{"Edit1 Z ↵"}
                                   << QStringList{QStringLiteral("对不起,没有查到您要的信息")};
    // Typing the place marks Button4, but a click runs the button clicked, here with the initial 京
    // and A.
    QTest::newRow("clicked, not Enter")
        << QStringList{"Edit2 上海", "click Button3"} << QStringList{QStringLiteral("京A北京市（京）北京市")};
}

// The steps of a row act on the same form one after another, and only the answer after the last
// one is compared.
void QueryPageTest::userStepsShowTheirAnswers()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);

    for (const QString &step : steps) {
        QStringList words = step.split(QLatin1Char(' '));
        const QString first = words.takeFirst();
        if (first == QLatin1String("click")) {
            QTest::mouseClick(m_form->findChild<QPushButton *>(words.at(0)), Qt::LeftButton);
            continue;
        }
        if (first == QLatin1String("dblclick")) {
            QTest::mouseDClick(m_form->findChild<QWidget *>(words.at(0)), Qt::LeftButton);
            continue;
        }
        auto *box = m_form->findChild<QWidget *>(first);
        // A misspelt box name in a row ends the test here with the step as its message, before the
        // pointer is used.
        QVERIFY2(box, qPrintable(step));
        // A simulated click goes to the widget it is given, not to a child lying under the point,
        // so the chooser's text field is named directly. That field hands its focus to the
        // chooser, which is why the next check expects box.
        QWidget *area = box == m_form->ComboBox1 ? m_form->ComboBox1->lineEdit() : box;
        QTest::mouseClick(area, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box);
        // "Edit1 d ↵" leaves d to type and then presses Enter; "ComboBox1 ↵" leaves nothing to
        // type, so the chooser keeps its text and just gets Enter.
        const bool enter = !words.isEmpty() && words.last() == QStringLiteral("↵");
        if (enter)
            words.removeLast();
        if (!words.isEmpty()) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            // Puts back the blanks the split took out, so a text to type may contain them.
            typeText(box, words.join(QLatin1Char(' ')));
        }
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
    }
    QCOMPARE(shownLines(m_form->Memo_show), shown);
}

void QueryPageTest::answerIsNoUndoStep()
{
    // Ctrl+Z right after a query leaves the answer as it is, and nothing is offered to undo.
    select(m_form->Edit2, QStringLiteral("上海"));
    QTest::keyClick(m_form->Edit2, Qt::Key_Return);
    const QString answer = m_form->Memo_show->toPlainText();
    QCOMPARE(shownLines(m_form->Memo_show).size(), 5);
    // Mouse events of a scrolling text box are handled through its viewport, so the click goes
    // there while the focus ends up on the box.
    QTest::mouseClick(m_form->Memo_show->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), m_form->Memo_show);
    QVERIFY(!m_form->Memo_show->document()->isUndoAvailable());
    QTest::keyClick(m_form->Memo_show, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_form->Memo_show->toPlainText(), answer);

    // The user's own edits there are undone, one at a time, down to the answer and no further.
    QTest::keyClick(m_form->Memo_show, Qt::Key_End, Qt::ControlModifier);
    // Typed without a pause, x and y form a single undo step; the deletion at the start of the
    // text then forms a second one.
    QTest::keyClicks(m_form->Memo_show, QStringLiteral("xy"));
    QTest::keyClick(m_form->Memo_show, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(m_form->Memo_show, Qt::Key_Delete);
    QCOMPARE(m_form->Memo_show->toPlainText(), answer.mid(1) + QStringLiteral("xy"));
    QVERIFY(m_form->Memo_show->document()->isUndoAvailable());
    QTest::keyClick(m_form->Memo_show, Qt::Key_Z, Qt::ControlModifier);
    // The latest step goes first: the deleted character returns while xy stays. The next Ctrl+Z
    // removes xy as a whole, and a third finds nothing left to undo.
    QCOMPARE(m_form->Memo_show->toPlainText(), answer + QStringLiteral("xy"));
    QTest::keyClick(m_form->Memo_show, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_form->Memo_show->toPlainText(), answer);
    QTest::keyClick(m_form->Memo_show, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_form->Memo_show->toPlainText(), answer);
    // Redo brings the edit back: undo still works as users know it.
    QTest::keyClick(m_form->Memo_show, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // One redo brings back the typing but not the deletion, so the first character is still there.
    QCOMPARE(m_form->Memo_show->toPlainText(), answer + QStringLiteral("xy"));

    // A new answer replaces the box; neither it nor the edits before it can be undone.
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    // At this point there is an edit to undo and another to redo, so the new answer has to clear a
    // history that is in use, not just an empty one.
    QVERIFY(!m_form->Memo_show->document()->isUndoAvailable());
    QTest::mouseClick(m_form->Memo_show->viewport(), Qt::LeftButton);
    QTest::keyClick(m_form->Memo_show, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_form->Memo_show->toPlainText(), QStringLiteral("京A北京市（京）北京市"));
}

QTEST_MAIN(QueryPageTest)
#include "QueryPageTest.moc"
