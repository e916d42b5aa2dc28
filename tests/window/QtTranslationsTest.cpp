// Qt's own texts in the user's language: the edit menu of the text boxes and the buttons of a
// message box, as loaded by the function the program calls at start. A Chinese locale gets
// Qt's Chinese texts, an English or an unnamed one keeps Qt's English.
//
// Run on its own it checks the locales it names; run with TAVELNOR_EXPECTED_LOCALE set (the
// test registration does, next to LANG) it also checks that the system locale is the one the
// environment names and that loading for it gives that locale's texts.
#include "QtTranslations.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

struct Texts
{
    QStringList editMenu;   // a text box's right-click menu, separators left out
    QStringList boxButtons; // OK, Cancel, Yes, No
};

// Qt's Simplified Chinese writes 撤消 for Undo, as its translators chose.
const Texts kChinese{
    {QStringLiteral("撤消(&U)\tCtrl+Z"), QStringLiteral("重做(&R)\tCtrl+Y"),
     QStringLiteral("剪切(&T)\tCtrl+X"), QStringLiteral("复制(&C)\tCtrl+C"),
     QStringLiteral("粘贴(&P)\tCtrl+V"), QStringLiteral("删除"), QStringLiteral("全选\tCtrl+A")},
    {QStringLiteral("确定"), QStringLiteral("取消"), QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}};

const Texts kTraditionalChinese{
    {QStringLiteral("復原(&U)\tCtrl+Z"), QStringLiteral("重做(&R)\tCtrl+Y"),
     QStringLiteral("剪下(&T)\tCtrl+X"), QStringLiteral("複製(&C)\tCtrl+C"),
     QStringLiteral("貼上(&P)\tCtrl+V"), QStringLiteral("刪除"), QStringLiteral("全部選擇\tCtrl+A")},
    {QStringLiteral("確定"), QStringLiteral("取消"), QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}};

const Texts kEnglish{
    {QStringLiteral("&Undo\tCtrl+Z"), QStringLiteral("&Redo\tCtrl+Y"), QStringLiteral("Cu&t\tCtrl+X"),
     QStringLiteral("&Copy\tCtrl+C"), QStringLiteral("&Paste\tCtrl+V"), QStringLiteral("Delete"),
     QStringLiteral("Select All\tCtrl+A")},
    {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("&Yes"), QStringLiteral("&No")}};

QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text());
    }
    delete menu;
    return texts;
}

// The menus and buttons as a user meets them, made after the translation is in place. Both
// boxes hold text and the line edit's is selected, so that every entry is there.
Texts shownTexts()
{
    QLineEdit line(QStringLiteral("京A"));
    line.selectAll();
    QPlainTextEdit memo(QStringLiteral("京A北京市（京）北京市"));
    const QStringList lineMenu = menuTexts(line.createStandardContextMenu());
    const QStringList memoMenu = menuTexts(memo.createStandardContextMenu());
    // A line edit and a multi-line box offer the same edit menu; one check covers both.
    if (lineMenu != memoMenu)
        return {lineMenu + QStringList{QStringLiteral("<differs from the multi-line box's>")} + memoMenu, {}};

    QMessageBox box(QMessageBox::Question, QStringLiteral("Tavelnor"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    QStringList buttons;
    for (QMessageBox::StandardButton which :
         {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No})
        buttons.append(box.button(which)->text());
    return {lineMenu, buttons};
}

// Loads for the locale, records what is shown, and takes the translation away again so that
// the next case starts from Qt's English.
struct Loaded
{
    bool installed;
    Texts texts;
};

Loaded loadAndShow(const QLocale &locale)
{
    std::unique_ptr<QTranslator> translator(QtTranslations::install(locale));
    Loaded loaded{translator != nullptr, shownTexts()};
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    return loaded;
}

void compareTexts(const Texts &shown, const Texts &expected)
{
    QCOMPARE(shown.editMenu, expected.editMenu);
    QCOMPARE(shown.boxButtons, expected.boxButtons);
}

} // namespace

class QtTranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void textsFollowTheLocale_data();
    void textsFollowTheLocale();
    void systemLocaleIsHonoured();
};

void QtTranslationsTest::textsFollowTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("texts");

    QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << true << QStringLiteral("zh_CN");
    // Qt names a Chinese locale by its script too (zh-Hans-CN); a locale given only as
    // Simplified Chinese still finds the zh_CN file.
    QTest::newRow("zh_Hans") << QStringLiteral("zh_Hans") << true << QStringLiteral("zh_CN");
    QTest::newRow("zh_TW") << QStringLiteral("zh_TW") << true << QStringLiteral("zh_TW");
    // Qt ships an English file with nothing in it: nothing is installed.
    QTest::newRow("en_US") << QStringLiteral("en_US") << false << QStringLiteral("en");
    QTest::newRow("C") << QStringLiteral("C") << false << QStringLiteral("en");
    // A language Qt has no file for keeps English too.
    QTest::newRow("Welsh") << QStringLiteral("cy_GB") << false << QStringLiteral("en");
}

static const Texts &textsNamed(const QString &name)
{
    if (name == QLatin1String("zh_CN"))
        return kChinese;
    if (name == QLatin1String("zh_TW"))
        return kTraditionalChinese;
    return kEnglish;
}

void QtTranslationsTest::textsFollowTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, installed);
    QFETCH(QString, texts);

    const Loaded loaded = loadAndShow(QLocale(locale));
    QCOMPARE(loaded.installed, installed);
    compareTexts(loaded.texts, textsNamed(texts));
    // Taken away again, Qt speaks English.
    compareTexts(shownTexts(), kEnglish);
}

void QtTranslationsTest::systemLocaleIsHonoured()
{
    const QString expected = qEnvironmentVariable("TAVELNOR_EXPECTED_LOCALE");
    if (expected.isEmpty())
        QSKIP("run with LANG and TAVELNOR_EXPECTED_LOCALE set to check the system locale");
    QCOMPARE(QLocale::system().name(), expected);
    const Loaded loaded = loadAndShow(QLocale::system());
    QCOMPARE(loaded.installed, expected.startsWith(QLatin1String("zh")));
    compareTexts(loaded.texts, textsNamed(expected));
}

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
