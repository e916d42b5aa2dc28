#include "DarkFrame.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#if defined(Q_OS_WIN)
#include <windows.h>

#include <dwmapi.h>
#elif QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>
#endif

namespace {

#if defined(Q_OS_WIN)

// DWMWA_USE_IMMERSIVE_DARK_MODE: 20 from Windows 10 20H1 on, 19 in 1809 to 1909, which refuse
// 20; nothing before (both refused). MinGW's headers lack them. Tried in turn, as Qt does,
// rather than by version number: Windows reports its true build only to programs that
// declare themselves for it, and Wine reports whichever version its prefix is set to.
constexpr DWORD kDarkModeAttribute = 20;
constexpr DWORD kDarkModeAttributeBefore20H1 = 19;

#endif

// Watches the window itself, its window-system side and, on Windows, the messages on the
// system's settings (a native event filter, installed there only).
class Keeper : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit Keeper(QWidget *window);
    ~Keeper() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void watchHandle();
    void applyLater();
    void apply();

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    bool m_applying = false;
};

Keeper::Keeper(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    watchHandle();
#if defined(Q_OS_WIN)
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

Keeper::~Keeper()
{
#if defined(Q_OS_WIN)
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
#endif
}

void Keeper::watchHandle()
{
    QWindow *handle = m_window->windowHandle();
    if (handle == m_handle)
        return;
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = handle;
    if (handle != nullptr)
        handle->installEventFilter(this);
}

bool Keeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
            // The native window exists by now and Qt has set its own value; it is not on
            // screen yet, so the frame is dark from the first frame drawn.
            watchHandle();
            apply();
            break;
        case QEvent::WinIdChange:
            watchHandle();
            applyLater();
            break;
        default:
            break;
        }
    } else if (watched == m_handle) {
        switch (event->type()) {
        case QEvent::ApplicationPaletteChange:
        case QEvent::ThemeChange:
            // Seen before the window acts on it: Qt's own setting comes after this filter.
            applyLater();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool Keeper::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result);
#if defined(Q_OS_WIN)
    if (eventType != "windows_generic_MSG")
        return false;
    // The system's light/dark setting arrives as WM_SETTINGCHANGE "ImmersiveColorSet", which
    // Qt answers with its own value; the colours and the theme come as the other two.
    switch (static_cast<const MSG *>(message)->message) {
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        applyLater();
        break;
    default:
        break;
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

void Keeper::applyLater()
{
    // Queued behind whatever Qt is handling now, and once for a burst of messages.
    if (m_applying)
        return;
    m_applying = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_applying = false;
            apply();
        },
        Qt::QueuedConnection);
}

void Keeper::apply()
{
    // Only a window that exists natively: asking for its id would create it.
    if (!m_window->testAttribute(Qt::WA_WState_Created) || m_window->windowHandle() == nullptr)
        return;
#if defined(Q_OS_WIN)
    const auto window = reinterpret_cast<HWND>(m_window->winId());
    const BOOL dark = TRUE;
    if (FAILED(DwmSetWindowAttribute(window, kDarkModeAttribute, &dark, sizeof dark)))
        DwmSetWindowAttribute(window, kDarkModeAttributeBefore20H1, &dark, sizeof dark);
#elif QT_CONFIG(xcb)
    // Only Qt's X11 platform gives its windows X ids; the offscreen one may still answer for
    // X11, without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t *connection = x11->connection();
    const auto atom = [connection](std::string_view name) -> xcb_atom_t {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
            nullptr);
        const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    const xcb_atom_t variant = atom("_GTK_THEME_VARIANT");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    if (variant == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return;
    constexpr std::string_view dark = "dark";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(m_window->winId()),
                        variant, utf8, 8, static_cast<uint32_t>(dark.size()), dark.data());
    xcb_flush(connection);
#endif
}

} // namespace

namespace DarkFrame {

void keep(QWidget *window)
{
    new Keeper(window);
}

} // namespace DarkFrame
