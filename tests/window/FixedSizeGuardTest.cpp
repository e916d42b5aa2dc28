// The fixed-size guard on Qt's offscreen platform, whose windows take the whole screen when
// maximised or full screen, whatever their size limits, as a window manager that ignores size
// hints would impose it. (A plain resize from outside is clamped there; the X test under weston
// covers that one.)
#include "FixedSizeGuard.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

const QSize fixedSize(320, 240);

// A window shown with the guard kept on it, before or after it is first shown.
std::unique_ptr<QWidget> guardedWindow(bool fixed, bool keptBeforeShow)
{
    auto window = std::make_unique<QWidget>();
    if (fixed)
        window->setFixedSize(fixedSize);
    else
        window->resize(fixedSize);
    if (keptBeforeShow)
        FixedSizeGuard::keep(window.get());
    window->show();
    if (!keptBeforeShow)
        FixedSizeGuard::keep(window.get());
    return window;
}

} // namespace

class FixedSizeGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void returnsToNormalWhenEnlargedByState_data();
    void returnsToNormalWhenEnlargedByState();
    void leavesResizableWindowsAlone();
};

void FixedSizeGuardTest::returnsToNormalWhenEnlargedByState_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<bool>("keptBeforeShow");
    QTest::newRow("maximised") << Qt::WindowMaximized << false;
    QTest::newRow("full screen") << Qt::WindowFullScreen << false;
    // As the form does it, from its constructor.
    QTest::newRow("maximised, kept before the first show") << Qt::WindowMaximized << true;
    QTest::newRow("full screen, kept before the first show") << Qt::WindowFullScreen << true;
}

void FixedSizeGuardTest::returnsToNormalWhenEnlargedByState()
{
    QFETCH(Qt::WindowState, state);
    QFETCH(bool, keptBeforeShow);
    auto window = guardedWindow(true, keptBeforeShow);
    // As a title bar's button does it: on the window, not through the widget.
    window->windowHandle()->setWindowStates(state);
    QTRY_COMPARE(window->windowHandle()->windowStates(), Qt::WindowStates(Qt::WindowNoState));
    QTRY_COMPARE(window->size(), fixedSize);
    QCOMPARE(window->maximumSize(), fixedSize);
}

void FixedSizeGuardTest::leavesResizableWindowsAlone()
{
    auto window = guardedWindow(false, false);
    window->windowHandle()->resize(700, 500);
    QTRY_COMPARE(window->size(), QSize(700, 500));
    // Nothing puts it back later either.
    QTest::qWait(100);
    QCOMPARE(window->size(), QSize(700, 500));
}

QTEST_MAIN(FixedSizeGuardTest)
#include "FixedSizeGuardTest.moc"
