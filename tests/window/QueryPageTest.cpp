// The query page driven as a user drives it: keys, clicks and double-clicks on the real form.
#include "StyleManager.h"
#include "Unit1.h"
#include "UrlCatcher.h"
#include "Utf16.h"

#include "Lookups.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QInputMethodEvent>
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

namespace {

QStringList shownLines(const QPlainTextEdit *memo)
{
    QStringList lines;
    for (QTextBlock b = memo->document()->firstBlock(); b.isValid(); b = b.next())
        lines.append(b.text());
    return lines;
}

QStringList toList(const std::vector<std::u16string_view> &lines)
{
    QStringList out;
    for (const auto &line : lines)
        out.append(toQString(line));
    return out;
}

// Types text as a user does: ASCII by keys, anything else committed by an input method.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x20 && c.unicode() < 0x7F) {
            QTest::keyClicks(widget, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(widget, &commit);
        }
    }
}

const QString kNoResult = QStringLiteral("对不起,没有查到您要的信息");

} // namespace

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

private:
    void select(QLineEdit *edit, const QString &text);

    std::unique_ptr<TForm1> m_form;
};

void QueryPageTest::initTestCase()
{
    QVERIFY(StyleManager::trySetStyle(QStringLiteral("TabletDark")));
}

void QueryPageTest::init()
{
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void QueryPageTest::cleanup()
{
    m_form.reset();
}

// Replaces a box's text by typing, as a user does after selecting all of it.
void QueryPageTest::select(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

void QueryPageTest::enterKey_data()
{
    QTest::addColumn<QString>("changed"); // boxes typed into, in order: 1 = letter box, 2 = place box
    QTest::addColumn<QString>("focus");   // control that has the focus when Enter is pressed
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed"); // the button Enter pressed, or none

    const int ret = Qt::Key_Return;
    struct Row
    {
        const char *changed;
        const char *focus;
        const char *pressed;
    };
    const Row rows[] = {
        {"", "Edit1", "none"},         {"", "Edit2", "none"},          {"", "ComboBox1", "none"},
        {"", "Memo_show", "none"},     {"1", "Edit1", "Button3"},      {"1", "Edit2", "Button3"},
        {"1", "ComboBox1", "Button3"}, {"1", "Memo_show", "Button3"},  {"1", "PageControl1", "Button3"},
        {"2", "Edit1", "Button4"},     {"2", "Edit2", "Button4"},      {"2", "ComboBox1", "Button4"},
        {"2", "Memo_show", "Button4"}, {"12", "Edit2", "Button3"},     {"21", "Edit2", "Button3"},
        {"21", "Edit1", "Button3"},    {"21", "Memo_show", "Button3"}, {"", "Button1", "Button1"},
        {"", "Button2", "Button2"},    {"", "Button3", "Button3"},     {"1", "Button4", "Button4"},
        {"12", "Button2", "Button2"},
    };
    for (const Row &r : rows) {
        QTest::addRow("changed '%s', focus %s", r.changed, r.focus)
            << QString::fromLatin1(r.changed) << QString::fromLatin1(r.focus) << 0 << ret
            << QString::fromLatin1(r.pressed);
    }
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

    for (QChar box : changed)
        select(box == u'1' ? m_form->Edit1 : m_form->Edit2,
               box == u'1' ? QStringLiteral("b") : QStringLiteral("四川"));

    QMap<QString, std::shared_ptr<QSignalSpy>> spies;
    for (QPushButton *b : {m_form->Button1, m_form->Button2, m_form->Button3, m_form->Button4})
        spies[b->objectName()] = std::make_shared<QSignalSpy>(b, &QPushButton::clicked);
    UrlCatcher urls; // sees 软件更新's address, so no browser is started
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");

    m_form->PageControl1->setCurrentIndex(page);
    QWidget *target = focus == QLatin1String("PageControl1") ? m_form->PageControl1->tabBar()
                                                             : m_form->findChild<QWidget *>(focus);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    QStringList clicked;
    for (auto it = spies.cbegin(); it != spies.cend(); ++it)
        for (int i = 0; i < it.value()->count(); ++i)
            clicked.append(it.key());
    QCOMPARE(clicked, pressed == QLatin1String("none") ? QStringList() : QStringList{pressed});

    // What ran is what the user sees.
    if (pressed == QLatin1String("Button3"))
        QCOMPARE(shownLines(m_form->Memo_show),
                 toList(lookup::LookupByPlate(u"京", changed.contains(u'1') ? u"b" : u"A")));
    if (pressed == QLatin1String("Button4"))
        QCOMPARE(shownLines(m_form->Memo_show),
                 toList(lookup::LookupByPlace(changed.contains(u'2') ? u"四川" : u"北京")));
    if (pressed == QLatin1String("Button1"))
        QVERIFY(!m_form->isVisible());
    QCOMPARE(urls.urls.size(), pressed == QLatin1String("Button2") ? 1 : 0);
}

void QueryPageTest::typicalRequestByKeyboardAlone()
{
    // Tab from 退出 to the chooser, pick 粤 with the arrow keys, Tab to the letter box (which
    // selects its text), type b, press Enter.
    QWidget *focus = QApplication::focusWidget();
    while (focus != m_form->ComboBox1) {
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    while (m_form->ComboBox1->currentText() != QStringLiteral("粤"))
        QTest::keyClick(m_form->ComboBox1, Qt::Key_Down);
    QTest::keyClick(m_form->ComboBox1, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->Edit1);
    QTest::keyClicks(m_form->Edit1, QStringLiteral("b"));
    QTest::keyClick(m_form->Edit1, Qt::Key_Return);
    QCOMPARE(shownLines(m_form->Memo_show), QStringList{QStringLiteral("粤B广东省（粤）深圳市")});
}

void QueryPageTest::initialInputs()
{
    QCOMPARE(m_form->ComboBox1->currentText(), QStringLiteral("京"));
    QCOMPARE(m_form->Edit1->text(), QStringLiteral("A"));
    QCOMPARE(m_form->Edit2->text(), QStringLiteral("北京"));
    QVERIFY(m_form->Memo_show->toPlainText().isEmpty());

    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    QCOMPARE(shownLines(m_form->Memo_show), QStringList{QStringLiteral("京A北京市（京）北京市")});
    QTest::mouseClick(m_form->Button4, Qt::LeftButton);
    const QStringList jing = shownLines(m_form->Memo_show);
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
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_form->Button3->isDefault());
    QVERIFY(!m_form->Button4->isDefault());
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    const QStringList lines = shownLines(m_form->Memo_show);
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines.last(), QStringLiteral("苏A江苏省（苏）南京市"));

    QTest::mouseDClick(m_form->Edit2, Qt::LeftButton);
    QVERIFY(m_form->Edit2->text().isEmpty());
    QVERIFY(m_form->Button4->isDefault());
    // Enter now runs the plate query, created first, even from the place box.
    m_form->Edit2->setFocus();
    QTest::keyClick(m_form->Edit2, Qt::Key_Return);
    QCOMPARE(shownLines(m_form->Memo_show).size(), 14);
}

void QueryPageTest::doubleClickOnAnEmptyBoxChangesNothing()
{
    m_form->Edit2->setFocus();
    QTest::mouseDClick(m_form->Edit1, Qt::LeftButton);
    QSignalSpy changed(m_form->Edit1, &QLineEdit::textChanged);
    QTest::mouseDClick(m_form->Edit1, Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_form->Edit1->text().isEmpty());
    QVERIFY(!m_form->Button4->isDefault());
}

void QueryPageTest::queries_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no match") << "京"
                              << "AB"
                              << "" << QStringList{kNoResult};
    QTest::newRow("place no match") << ""
                                    << ""
                                    << "黑龙江省(黑)" << QStringList{kNoResult};
    QTest::newRow("蒙M with its ideographic spaces")
        << ""
        << ""
        << "阿拉善盟" << QStringList{QStringLiteral("蒙M\u3000内蒙古（蒙）\u3000阿拉善盟")};
    QTest::newRow("云S with its trailing blank")
        << ""
        << ""
        << "临沧" << QStringList{QStringLiteral("云S云南省（云）临沧地区 ")};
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
    QCOMPARE(m_form->Memo_show->toPlainText(), expected.join(QLatin1Char('\n')));
}

void QueryPageTest::longAnswerIsShownFromItsFirstLine()
{
    m_form->ComboBox1->setFocus();
    m_form->ComboBox1->lineEdit()->selectAll();
    QTest::keyClick(m_form->ComboBox1, Qt::Key_Delete);
    select(m_form->Edit1, QStringLiteral("（"));
    QTest::keyClick(m_form->Edit1, Qt::Key_Return);
    const QStringList lines = shownLines(m_form->Memo_show);
    QCOMPARE(lines, toList(lookup::LookupByPlate(u"", u"（")));
    QVERIFY(lines.size() > 300);
    QVERIFY(m_form->Memo_show->verticalScrollBar()->maximum() > 0);
    QCOMPARE(m_form->Memo_show->verticalScrollBar()->value(), 0);
    QVERIFY(m_form->Memo_show->cursorForPosition(QPoint(5, 5)).block().text() == lines.first());
}

void QueryPageTest::sameQueryTwiceShowsItsAnswerOnce()
{
    select(m_form->Edit2, QStringLiteral("四川省"));
    QTest::keyClick(m_form->Edit2, Qt::Key_Return);
    const QStringList first = shownLines(m_form->Memo_show);
    QCOMPARE(first.size(), 24);
    QTest::keyClick(m_form->Edit2, Qt::Key_Return);
    QCOMPARE(shownLines(m_form->Memo_show), first);
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    QCOMPARE(shownLines(m_form->Memo_show), QStringList{QStringLiteral("京A北京市（京）北京市")});
}

void QueryPageTest::enterInTheChooserLeavesItsListAlone()
{
    m_form->ComboBox1->setFocus();
    m_form->ComboBox1->lineEdit()->selectAll();
    typeText(m_form->ComboBox1, QStringLiteral("北京市（京）"));
    QTest::keyClick(m_form->ComboBox1, Qt::Key_Return); // no mark yet: goes to the chooser
    select(m_form->Edit1, QString());
    m_form->ComboBox1->setFocus();
    QTest::keyClick(m_form->ComboBox1, Qt::Key_Return); // presses Button3
    QCOMPARE(m_form->ComboBox1->count(), 31);
    QCOMPARE(m_form->ComboBox1->currentText(), QStringLiteral("北京市（京）"));
    QCOMPARE(shownLines(m_form->Memo_show).size(), 13);
}

void QueryPageTest::pasteInTheChooserSurvivesEnter()
{
    // A completer would put back its last completion over pasted text.
    m_form->ComboBox1->setFocus();
    QTest::keyClick(m_form->ComboBox1, Qt::Key_End);
    QApplication::clipboard()->setText(QStringLiteral("新"));
    QTest::keyClick(m_form->ComboBox1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_form->ComboBox1->currentText(), QStringLiteral("京新"));
    m_form->ComboBox1->lineEdit()->selectAll();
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
    QTest::newRow("100,000 characters into the place box")
        << "Edit2" << QString(50000, QStringLiteral("北京").at(0)) + QString(50000, QChar(0x5E02));
    QTest::newRow("lone surrogates") << "Edit2"
                                     << QString(QChar(0xD800)) + QStringLiteral("北京") + QChar(0xDC00);
    QTest::newRow("right-to-left mark") << "Edit2" << QStringLiteral("\u200F北京");
    QTest::newRow("emoji") << "Edit1" << QStringLiteral("🚗");
    QTest::newRow("full-width letter") << "Edit1" << QStringLiteral("Ａ");
    QTest::newRow("NUL inside") << "Edit2" << QStringLiteral("北") + QChar(0) + QStringLiteral("京");
}

void QueryPageTest::pastedTextIsKeptWholeAndAnswered()
{
    QFETCH(QString, box);
    QFETCH(QString, text);

    auto *edit = m_form->findChild<QLineEdit *>(box);
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // The box keeps all of it (no length limit); a NUL may be dropped as a control character.
    QVERIFY(edit->text().size() >= text.size() - text.count(QChar(0)));
    QTest::keyClick(edit, Qt::Key_Return);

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
    QVERIFY(m_form->Memo_show->toPlainText().endsWith(QStringLiteral("北京市x")));
    QTest::keyClick(m_form->Memo_show, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_form->Memo_show, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("京A北京市（京）北京市\n")));
}

QTEST_MAIN(QueryPageTest)
#include "QueryPageTest.moc"
