#include "DisplayPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define TAVELNOR_X11_OR_WAYLAND 1
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace DisplayPlatform {

Outcome decide(const Findings &findings)
{
    if (findings.platformChosen)
        return Outcome::QtChooses;
    if (findings.xDisplay)
        return Outcome::UseX11;
    if (findings.waylandDisplay)
        return findings.waylandPlugin ? Outcome::QtChooses : Outcome::WaylandWithoutPlugin;
    return Outcome::NoDisplay;
}

std::string_view explanation(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NoDisplay:
        return "Tavelnor needs a display: neither an X display (DISPLAY) nor a Wayland display "
               "(WAYLAND_DISPLAY) can be reached. Start it in a desktop session, or on a virtual "
               "X server: xvfb-run -a Project1 (package xvfb).";
    case Outcome::WaylandWithoutPlugin:
        return "Tavelnor found a Wayland display but no X display, and Qt's Wayland plugin is "
               "not installed: install qt6-wayland, or run it where Xwayland is available.";
    case Outcome::QtChooses:
    case Outcome::UseX11:
        break;
    }
    return {};
}

namespace {

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt reads "-platform" and "--platform" alike.
bool platformArgument(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

// The arguments handed to QApplication, with two more; they must outlive it.
std::vector<char *> &extendedArguments()
{
    static std::vector<char *> arguments;
    return arguments;
}

bool hasPlatformKey(const QString &file, const QString &key)
{
    const QJsonObject metaData = QPluginLoader(file).metaData();
    if (metaData.value(QLatin1String("IID")).toString() !=
        QLatin1String("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3"))
        return false;
    const QJsonArray keys =
        metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
    for (const QJsonValue &k : keys) {
        if (k.toString().compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool directoryHasPlatform(const QString &directory, const QString &key)
{
    const QDir dir(directory);
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString &file : files) {
        if (hasPlatformKey(dir.absoluteFilePath(file), key))
            return true;
    }
    return false;
}

} // namespace

bool xDisplayAnswers()
{
#ifdef TAVELNOR_X11_OR_WAYLAND
    if (!isSet("DISPLAY"))
        return false;
    // The same connection Qt's X11 plugin makes, authorisation included.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
#else
    return false;
#endif
}

bool waylandDisplayListens()
{
#ifdef TAVELNOR_X11_OR_WAYLAND
    // A compositor that started us hands over a connected socket.
    if (isSet("WAYLAND_SOCKET"))
        return true;
    // Without WAYLAND_DISPLAY, Qt does not try Wayland at all.
    if (!isSet("WAYLAND_DISPLAY"))
        return false;
    std::string path = std::getenv("WAYLAND_DISPLAY");
    if (path.front() != '/') {
        if (!isSet("XDG_RUNTIME_DIR"))
            return false;
        path = std::string(std::getenv("XDG_RUNTIME_DIR")) + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool listens = connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return listens;
#else
    return false;
#endif
}

bool platformPluginFound(std::string_view key, int argc, char **argv)
{
    const QString platformKey = QString::fromUtf8(key.data(), qsizetype(key.size()));
    const QString pluginPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!pluginPath.isEmpty() && directoryHasPlatform(pluginPath, platformKey))
        return true;

    // Qt's library paths (QT_PLUGIN_PATH, the installed plugins or those a qt.conf next to the
    // program names, the program's own folder) are only complete with an application object.
    std::unique_ptr<QCoreApplication> lookout;
    std::vector<char *> arguments(argv, argv + argc);
    int count = argc;
    if (QCoreApplication::instance() == nullptr)
        lookout = std::make_unique<QCoreApplication>(count, arguments.data());
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    for (const QString &libraryPath : libraryPaths) {
        if (directoryHasPlatform(libraryPath + QLatin1String("/platforms"), platformKey))
            return true;
    }
    return false;
}

std::optional<int> prepare(int &argc, char **&argv)
{
#ifdef TAVELNOR_X11_OR_WAYLAND
    Findings findings;
    findings.platformChosen = isSet("QT_QPA_PLATFORM") || platformArgument(argc, argv);
    if (!findings.platformChosen) {
        findings.xDisplay = xDisplayAnswers();
        if (!findings.xDisplay) {
            findings.waylandDisplay = waylandDisplayListens();
            if (findings.waylandDisplay)
                findings.waylandPlugin = platformPluginFound("wayland", argc, argv);
        }
    }
    const Outcome outcome = decide(findings);
    if (outcome == Outcome::UseX11) {
        // As an argument rather than in the environment, so that programs we start (the web
        // browser) make their own choice.
        static char platformOption[] = "-platform";
        static char xcb[] = "xcb";
        std::vector<char *> &arguments = extendedArguments();
        arguments.assign(argv, argv + argc);
        arguments.push_back(platformOption);
        arguments.push_back(xcb);
        arguments.push_back(nullptr);
        argc += 2;
        argv = arguments.data();
    }
    const std::string_view line = explanation(outcome);
    if (!line.empty()) {
        std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
        return NoDisplayExitCode;
    }
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
    return std::nullopt;
}

} // namespace DisplayPlatform
