// The Enter-key rule on its own, on a small fixture window: marks, creation order, a field's
// own button, buttons that cannot take the focus, modifiers, and keys that are left alone.
#include "DefaultButtonRule.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Counts the presses of one key that reach a control, that is, that the rule let through.
class KeyWitness : public QObject
{
public:
    KeyWitness(QWidget *control, int key) : m_key(key) { control->installEventFilter(this); }
    int seen = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++seen;
        return false;
    }

private:
    int m_key;
};

struct Fixture
{
    QWidget window;
    QLineEdit *edit;
    QLineEdit *field; // Enter here presses `third` when it is marked
    QPlainTextEdit *memo;
    QPushButton *first;
    QPushButton *second;
    QPushButton *third;
    DefaultButtonRule *rule;
    std::unique_ptr<QSignalSpy> firstSpy, secondSpy, thirdSpy;

    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit = new QLineEdit(&window));
        layout->addWidget(field = new QLineEdit(&window));
        layout->addWidget(memo = new QPlainTextEdit(&window));
        layout->addWidget(first = new QPushButton(QStringLiteral("first"), &window));
        layout->addWidget(second = new QPushButton(QStringLiteral("second"), &window));
        layout->addWidget(third = new QPushButton(QStringLiteral("third"), &window));
        rule = new DefaultButtonRule(&window);
        rule->setFieldButton(field, third);
        firstSpy = std::make_unique<QSignalSpy>(first, &QPushButton::clicked);
        secondSpy = std::make_unique<QSignalSpy>(second, &QPushButton::clicked);
        thirdSpy = std::make_unique<QSignalSpy>(third, &QPushButton::clicked);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    QString clicks() const
    {
        return QStringLiteral("%1%2%3").arg(firstSpy->count()).arg(secondSpy->count()).arg(thirdSpy->count());
    }
};

} // namespace

class DefaultButtonRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void enter_data();
    void enter();
    void marksStayAndShowAsDefault();
    void otherWindowsAreLeftAlone();
};

void DefaultButtonRuleTest::enter_data()
{
    QTest::addColumn<QString>("marks"); // which buttons are marked, in the order marked: f, s, t
    QTest::addColumn<QString>("focus"); // edit, field, memo, first, second, third
    QTest::addColumn<QString>("setup"); // hide-first, disable-first, hide-third
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("clicks"); // clicks of first, second, third

    const int none = Qt::NoModifier;
    QTest::newRow("no mark, edit") << ""
                                   << "edit"
                                   << "" << int(Qt::Key_Return) << none << "000";
    QTest::newRow("no mark, memo: key goes on") << ""
                                                << "memo"
                                                << "" << int(Qt::Key_Return) << none << "000";
    QTest::newRow("one mark, edit") << "s"
                                    << "edit"
                                    << "" << int(Qt::Key_Return) << none << "010";
    QTest::newRow("one mark, memo") << "t"
                                    << "memo"
                                    << "" << int(Qt::Key_Return) << none << "001";
    QTest::newRow("keypad enter") << "s"
                                  << "edit"
                                  << "" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "010";
    QTest::newRow("creation order wins over marking order") << "ts"
                                                            << "edit"
                                                            << "" << int(Qt::Key_Return) << none << "010";
    QTest::newRow("hidden marked button is passed over")
        << "ft"
        << "edit"
        << "hide-first" << int(Qt::Key_Return) << none << "001";
    QTest::newRow("disabled marked button is passed over")
        << "ft"
        << "edit"
        << "disable-first" << int(Qt::Key_Return) << none << "001";
    QTest::newRow("focused button presses itself") << "s"
                                                   << "third"
                                                   << "" << int(Qt::Key_Return) << none << "001";
    QTest::newRow("focused unmarked button, no marks") << ""
                                                       << "first"
                                                       << "" << int(Qt::Key_Return) << none << "100";
    QTest::newRow("shift+enter is not the rule's")
        << "s"
        << "edit"
        << "" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "000";
    QTest::newRow("other keys are not the rule's") << "s"
                                                   << "edit"
                                                   << "" << int(Qt::Key_Space) << none << "000";
    // A field's own button goes before the creation order, and only when it is marked.
    const struct
    {
        const char *name, *marks, *focus, *setup, *clicks;
    } fieldRows[] = {
        {"field's marked button wins over creation order", "ft", "field", "", "001"},
        {"field's button marked first or last alike", "tf", "field", "", "001"},
        {"field's button alone", "t", "field", "", "001"},
        {"field's button unmarked: first marked", "fs", "field", "", "100"},
        {"field's button hidden: first marked", "ft", "field", "hide-third", "100"},
        {"no mark, field: key goes on", "", "field", "", "000"},
        {"other controls keep the creation order", "ft", "edit", "", "100"},
        {"memo keeps the creation order", "st", "memo", "", "010"},
        {"focused button beats the field's button", "ft", "second", "", "010"},
    };
    for (const auto &r : fieldRows)
        QTest::newRow(r.name) << r.marks << r.focus << r.setup << int(Qt::Key_Return) << none << r.clicks;
}

void DefaultButtonRuleTest::enter()
{
    QFETCH(QString, marks);
    QFETCH(QString, focus);
    QFETCH(QString, setup);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, clicks);

    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    for (QChar m : marks)
        f.rule->mark(m == u'f' ? f.first : m == u's' ? f.second : f.third);
    if (setup == QLatin1String("hide-first"))
        f.first->hide();
    if (setup == QLatin1String("disable-first"))
        f.first->setEnabled(false);
    if (setup == QLatin1String("hide-third"))
        f.third->hide();
    QWidget *target = focus == QLatin1String("edit")     ? static_cast<QWidget *>(f.edit)
                      : focus == QLatin1String("field")  ? static_cast<QWidget *>(f.field)
                      : focus == QLatin1String("memo")   ? static_cast<QWidget *>(f.memo)
                      : focus == QLatin1String("first")  ? static_cast<QWidget *>(f.first)
                      : focus == QLatin1String("second") ? static_cast<QWidget *>(f.second)
                                                         : static_cast<QWidget *>(f.third);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    const QString memoBefore = f.memo->toPlainText();
    const KeyWitness reached(target, key);

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.clicks(), clicks);
    // A key the rule takes (a focused button's too) never also reaches the focused control;
    // any other key does, and in the memo Enter is a new line.
    const bool taken = clicks != QLatin1String("000");
    QCOMPARE(reached.seen, taken ? 0 : 1);
    if (taken)
        QCOMPARE(f.memo->toPlainText(), memoBefore);
    else if (target == f.memo)
        QCOMPARE(f.memo->toPlainText(), memoBefore + QLatin1Char('\n'));
}

void DefaultButtonRuleTest::marksStayAndShowAsDefault()
{
    Fixture f;
    QVERIFY(!f.rule->isMarked(f.second));
    QCOMPARE(f.rule->target(), nullptr);
    f.rule->mark(f.second);
    f.rule->mark(f.third);
    QVERIFY(f.rule->isMarked(f.second) && f.rule->isMarked(f.third));
    QVERIFY(f.second->isDefault());
    f.second->setFocus();
    f.third->setFocus();
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_Return);
    QVERIFY(f.rule->isMarked(f.second) && f.rule->isMarked(f.third));
    QCOMPARE(f.rule->target(), f.second);
}

void DefaultButtonRuleTest::otherWindowsAreLeftAlone()
{
    Fixture f;
    f.rule->mark(f.first);
    QLineEdit elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QSignalSpy returnPressed(&elsewhere, &QLineEdit::returnPressed);
    QTest::keyClick(&elsewhere, Qt::Key_Return);
    QCOMPARE(f.clicks(), QStringLiteral("000"));
    QCOMPARE(returnPressed.count(), 1);
}

QTEST_MAIN(DefaultButtonRuleTest)
#include "DefaultButtonRuleTest.moc"
