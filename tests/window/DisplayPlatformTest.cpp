// The start-up choice on its own: the platform list handed to Qt, the user's choice left alone,
// the fall to the catch refused, and which Wayland socket counts as a display (against real
// sockets in a private folder). The real displays are the X11 and Wayland tests' part.
#include "DisplayPlatform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace {

// A Unix socket at `path`; listening, or bound and closed like one a crashed compositor left.
int unixSocket(const QByteArray &path, bool listening)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return -1;
    if (!listening) {
        close(fd);
        return 0;
    }
    return listen(fd, 4) == 0 ? fd : -1;
}

// Sets or, with nullopt, removes a variable for one test row, and puts it back afterwards.
class EnvironmentVariable
{
public:
    EnvironmentVariable(const char *name, const std::optional<QByteArray> &value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

using Value = std::optional<QByteArray>;

} // namespace

Q_DECLARE_METATYPE(Value)

class DisplayPlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void waylandDisplay_data();
    void waylandDisplay();
    void platformList_data();
    void platformList();
    void userChoiceLeavesArgumentsAlone_data();
    void userChoiceLeavesArgumentsAlone();

private:
    QTemporaryDir m_runtime;
    int m_listening = -1;
    int m_default = -1;
};

void DisplayPlatformTest::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    m_listening = unixSocket(QFile::encodeName(m_runtime.filePath(QStringLiteral("wayland-test"))), true);
    QVERIFY(m_listening > 0);
    // Where a compositor listens when WAYLAND_DISPLAY is not set.
    m_default = unixSocket(QFile::encodeName(m_runtime.filePath(QStringLiteral("wayland-0"))), true);
    QVERIFY(m_default > 0);
    QCOMPARE(unixSocket(QFile::encodeName(m_runtime.filePath(QStringLiteral("wayland-stale"))), false), 0);
}

void DisplayPlatformTest::cleanupTestCase()
{
    close(m_listening);
    close(m_default);
}

void DisplayPlatformTest::waylandDisplay_data()
{
    const QByteArray runtime = QFile::encodeName(m_runtime.path());
    QTest::addColumn<Value>("waylandDisplay");
    QTest::addColumn<Value>("runtimeDir");
    QTest::addColumn<Value>("waylandSocket");
    QTest::addColumn<bool>("listens");

    const Value none;
    QTest::newRow("name in the runtime folder") << Value("wayland-test") << Value(runtime) << none << true;
    QTest::newRow("absolute path, no runtime folder")
        << Value(runtime + "/wayland-test") << none << none << true;
    QTest::newRow("name without a runtime folder") << Value("wayland-test") << none << none << false;
    QTest::newRow("nobody at that name") << Value("wayland-none") << Value(runtime) << none << false;
    QTest::newRow("socket left by a compositor that is gone")
        << Value("wayland-stale") << Value(runtime) << none << false;
    // Qt does not try Wayland without WAYLAND_DISPLAY, even with wayland-0 listening.
    QTest::newRow("not set") << none << Value(runtime) << none << false;
    QTest::newRow("empty") << Value("") << Value(runtime) << none << false;
    QTest::newRow("socket handed over by the compositor") << none << none << Value("7") << true;
}

void DisplayPlatformTest::waylandDisplay()
{
    QFETCH(Value, waylandDisplay);
    QFETCH(Value, runtimeDir);
    QFETCH(Value, waylandSocket);
    QFETCH(bool, listens);
    EnvironmentVariable display("WAYLAND_DISPLAY", waylandDisplay);
    EnvironmentVariable runtime("XDG_RUNTIME_DIR", runtimeDir);
    EnvironmentVariable socket("WAYLAND_SOCKET", waylandSocket);
    QCOMPARE(DisplayPlatform::waylandDisplayListens(), listens);
}

void DisplayPlatformTest::platformList_data()
{
    QTest::addColumn<Value>("display");
    QTest::addColumn<Value>("waylandDisplay");
    QTest::addColumn<Value>("waylandSocket");
    QTest::addColumn<QByteArray>("list"); // empty: refused before Qt starts

    const Value none;
    QTest::newRow("X only") << Value(":0") << none << none << QByteArray("xcb;offscreen");
    // X first even where Qt would prefer the compositor.
    QTest::newRow("X and Wayland") << Value(":0") << Value("wayland-0") << none
                                   << QByteArray("xcb;wayland;offscreen");
    QTest::newRow("Wayland only") << none << Value("wayland-0") << none << QByteArray("wayland;offscreen");
    QTest::newRow("socket handed over") << none << none << Value("7") << QByteArray("wayland;offscreen");
    QTest::newRow("nothing named") << none << none << none << QByteArray();
    QTest::newRow("both empty") << Value("") << Value("") << none << QByteArray();
}

void DisplayPlatformTest::platformList()
{
    QFETCH(Value, display);
    QFETCH(Value, waylandDisplay);
    QFETCH(Value, waylandSocket);
    QFETCH(QByteArray, list);
    EnvironmentVariable platform("QT_QPA_PLATFORM", std::nullopt);
    EnvironmentVariable x("DISPLAY", display);
    EnvironmentVariable wayland("WAYLAND_DISPLAY", waylandDisplay);
    EnvironmentVariable socket("WAYLAND_SOCKET", waylandSocket);
    // No compositor listens here: a fall to the catch is "no display".
    EnvironmentVariable runtime("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()) + "/none");

    // What reaches the handler in place before start-up.
    static QStringList reached;
    reached.clear();
    const QtMessageHandler testsOwn = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { reached.append(text); });

    char name[] = "display_platform_tests";
    char extra[] = "--keep-me";
    char *arguments[] = {name, extra, nullptr};
    int argc = 2;
    char **argv = arguments;
    const std::optional<int> refused = DisplayPlatform::prepare(argc, argv);
    if (list.isEmpty()) {
        QCOMPARE(refused, std::optional<int>(DisplayPlatform::NoDisplayExitCode));
        QCOMPARE(argc, 2);
        QCOMPARE(argv, arguments);
        QCOMPARE(DisplayPlatform::settle(), std::nullopt);
        qInstallMessageHandler(testsOwn);
        return;
    }
    QCOMPARE(refused, std::nullopt);
    QCOMPARE(argc, 4);
    QCOMPARE(QByteArray(argv[0]), QByteArray(name));
    QCOMPARE(QByteArray(argv[1]), QByteArray(extra));
    QCOMPARE(QByteArray(argv[2]), QByteArray("-platform"));
    QCOMPARE(QByteArray(argv[3]), list);
    QCOMPARE(argv[4], nullptr);

    // What Qt says while it tries is held back, and dropped when it ends on the catch, as this
    // test's own application did; the handler in place before is back afterwards.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    qWarning("could not connect to display");
    const std::optional<int> settled = DisplayPlatform::settle();
    qWarning("after start-up");
    qInstallMessageHandler(testsOwn);
    QCOMPARE(settled, std::optional<int>(DisplayPlatform::NoDisplayExitCode));
    QCOMPARE(reached, QStringList{QStringLiteral("after start-up")});
    // Settled once: a second call finds nothing to do.
    QCOMPARE(DisplayPlatform::settle(), std::nullopt);
}

void DisplayPlatformTest::userChoiceLeavesArgumentsAlone_data()
{
    QTest::addColumn<bool>("byEnvironment");
    QTest::newRow("QT_QPA_PLATFORM") << true;
    QTest::newRow("-platform") << false;
}

void DisplayPlatformTest::userChoiceLeavesArgumentsAlone()
{
    QFETCH(bool, byEnvironment);
    EnvironmentVariable platform("QT_QPA_PLATFORM", byEnvironment ? Value("offscreen") : Value());
    // Even with no display at all: the user's platform is Qt's to try.
    EnvironmentVariable display("DISPLAY", std::nullopt);
    EnvironmentVariable wayland("WAYLAND_DISPLAY", std::nullopt);
    char name[] = "display_platform_tests";
    char option[] = "-platform";
    char value[] = "offscreen";
    char *arguments[] = {name, option, value, nullptr};
    int argc = byEnvironment ? 1 : 3;
    char **argv = arguments;
    QCOMPARE(DisplayPlatform::prepare(argc, argv), std::nullopt);
    QCOMPARE(argc, byEnvironment ? 1 : 3);
    QCOMPARE(argv, arguments);
    // Nothing of ours was tried, so ending on "offscreen" is the user's wish.
    QCOMPARE(DisplayPlatform::settle(), std::nullopt);
}

QTEST_MAIN(DisplayPlatformTest)
#include "DisplayPlatformTest.moc"
