#include "FixedSizeGuard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

void FixedSizeGuard::keep(QWidget *window)
{
    if (window->minimumSize() != window->maximumSize())
        return;
    // "wayland" and "wayland-egl" alike.
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    new FixedSizeGuard(window, wayland);
}

FixedSizeGuard::FixedSizeGuard(QWidget *window, bool liftForMaximise)
    : QObject(window), m_window(window), m_size(window->maximumSize()), m_liftForMaximise(liftForMaximise)
{
    window->installEventFilter(this);
    // A window not yet shown has no window-system side to watch until it is.
    if (window->windowHandle() != nullptr)
        watchStates();
}

void FixedSizeGuard::watchStates()
{
    m_watchingStates = true;
    // Emitted at once when Qt's own title bar asks for the new state, before the compositor
    // answers: the moment to make room for its answer.
    connect(m_window->windowHandle(), &QWindow::windowStateChanged, this, &FixedSizeGuard::stateChanged);
}

bool FixedSizeGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show && !m_watchingStates && m_window->windowHandle() != nullptr)
            watchStates();
        else if (event->type() == QEvent::Resize)
            settleLater();
    }
    return QObject::eventFilter(watched, event);
}

void FixedSizeGuard::stateChanged(Qt::WindowState state)
{
    if ((state & enlarged) && m_liftForMaximise && !m_lifted) {
        m_lifted = true;
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    settleLater();
}

void FixedSizeGuard::settleLater()
{
    if (m_settling)
        return;
    m_settling = true;
    QTimer::singleShot(0, this, [this] {
        m_settling = false;
        settle();
    });
}

void FixedSizeGuard::settle()
{
    QWindow *handle = m_window->windowHandle();
    if (handle == nullptr)
        return;
    const Qt::WindowStates states = handle->windowStates();
    if (states & enlarged) {
        // Only once the enlarged size has been taken: a request before that is lost on
        // Wayland, where Qt sends only what differs from the state the compositor confirmed.
        if (m_window->size() != m_size)
            handle->setWindowStates(states & ~enlarged);
        return;
    }
    if (m_window->size() != m_size) {
        // With the limits lifted the compositor still holds the enlarged state until its next
        // configure, which brings the normal size back; a size of our own before that is a
        // protocol error.
        if (!m_lifted)
            m_window->resize(m_size);
        return;
    }
    if (m_lifted) {
        m_lifted = false;
        m_window->setFixedSize(m_size);
    }
}
