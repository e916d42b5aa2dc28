#include "DisplayPlatform.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define TAVELNOR_X11_OR_WAYLAND 1
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace DisplayPlatform {

namespace {

constexpr char catchPlatform[] = "offscreen";

#ifdef TAVELNOR_X11_OR_WAYLAND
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
#endif

void sayLine(std::string_view line)
{
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

// What Qt said while it tried the list: passed on once a platform has been found, dropped
// when none was, since the one line says it better.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

struct State
{
    bool listGiven = false;
    QtMessageHandler previousHandler = nullptr;
    QList<HeldMessage> held;
    std::vector<char *> arguments; // must outlive the application object
    std::string list;
};

State &state()
{
    static State s;
    return s;
}

#ifdef TAVELNOR_X11_OR_WAYLAND
void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    state().held.append({type, QByteArray(context.category), text});
}
#endif

} // namespace

std::optional<int> prepare(int &argc, char **&argv)
{
#ifdef TAVELNOR_X11_OR_WAYLAND
    if (isSet("QT_QPA_PLATFORM") || platformArgument(argc, argv))
        return std::nullopt;
    State &s = state();
    s.list.clear();
    if (isSet("DISPLAY"))
        s.list += "xcb;";
    // Qt leaves Wayland alone unless a compositor is named or has handed over its socket.
    if (isSet("WAYLAND_DISPLAY") || isSet("WAYLAND_SOCKET"))
        s.list += "wayland;";
    if (s.list.empty()) {
        sayLine(noDisplayLine);
        return NoDisplayExitCode;
    }
    s.list += catchPlatform;
    // As an argument rather than in the environment, so that programs we start (the web
    // browser) make their own choice.
    static char platformOption[] = "-platform";
    s.arguments.assign(argv, argv + argc);
    s.arguments.push_back(platformOption);
    s.arguments.push_back(s.list.data());
    s.arguments.push_back(nullptr);
    argc += 2;
    argv = s.arguments.data();
    s.listGiven = true;
    s.held.clear();
    s.previousHandler = qInstallMessageHandler(holdMessage);
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
    return std::nullopt;
}

std::optional<int> settle()
{
    State &s = state();
    if (!s.listGiven)
        return std::nullopt;
    s.listGiven = false;
    qInstallMessageHandler(s.previousHandler);
    const QList<HeldMessage> held = std::exchange(s.held, {});
    if (QGuiApplication::platformName() == QLatin1String(catchPlatform)) {
        sayLine(waylandDisplayListens() ? waylandWithoutPluginLine : noDisplayLine);
        return NoDisplayExitCode;
    }
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        s.previousHandler(message.type, context, message.text);
    }
    return std::nullopt;
}

bool waylandDisplayListens()
{
#ifdef TAVELNOR_X11_OR_WAYLAND
    // A compositor that started us hands over a connected socket.
    if (isSet("WAYLAND_SOCKET"))
        return true;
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

} // namespace DisplayPlatform
