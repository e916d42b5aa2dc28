// The start-up look-ups on their own: which Wayland socket counts as a display (against real
// sockets in a private folder), an X display nobody serves, and the plugin search.
#include "DisplayPlatform.h"

#include <QApplication>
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
    void xDisplayThatNobodyServes();
    void pluginSearch();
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

void DisplayPlatformTest::xDisplayThatNobodyServes()
{
    int number = 99;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
        ++number;
    {
        EnvironmentVariable display("DISPLAY", QByteArray(":") + QByteArray::number(number));
        QVERIFY(!DisplayPlatform::xDisplayAnswers());
    }
    EnvironmentVariable display("DISPLAY", std::nullopt);
    QVERIFY(!DisplayPlatform::xDisplayAnswers());
}

void DisplayPlatformTest::pluginSearch()
{
    // The plugin these tests run on is found by its key, whatever its file is called.
    char name[] = "display_platform_tests";
    char *argv[] = {name, nullptr};
    QVERIFY(DisplayPlatform::platformPluginFound("offscreen", 1, argv));
    QVERIFY(DisplayPlatform::platformPluginFound("OffScreen", 1, argv));
    QVERIFY(!DisplayPlatform::platformPluginFound("no-such-platform", 1, argv));
}

void DisplayPlatformTest::userChoiceLeavesArgumentsAlone()
{
    // These tests run with QT_QPA_PLATFORM=offscreen: nothing is looked at or added.
    QVERIFY(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    EnvironmentVariable display("DISPLAY", std::nullopt);
    EnvironmentVariable wayland("WAYLAND_DISPLAY", std::nullopt);
    char name[] = "display_platform_tests";
    char *arguments[] = {name, nullptr};
    int argc = 1;
    char **argv = arguments;
    QCOMPARE(DisplayPlatform::prepare(argc, argv), std::nullopt);
    QCOMPARE(argc, 1);
    QCOMPARE(argv, arguments);
}

QTEST_MAIN(DisplayPlatformTest)
#include "DisplayPlatformTest.moc"
