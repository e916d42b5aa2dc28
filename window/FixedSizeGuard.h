#pragma once

// Keeps a fixed-size top-level window at its size when the desktop maximises it anyway.
//
// Size hints do not bind everyone: weston's X window manager maximises an X window whose
// minimum and maximum size are equal, and on Wayland Qt's own title bar asks the compositor
// to maximise it. A Wayland client must then take the size the compositor configures, or the
// compositor ends its connection; so there the limits are lifted while the request runs its
// course. Either way, once the new size has arrived the window asks to be normal again, and
// once it is back at its size the limits return.

#include <QObject>
#include <QSize>

class QWidget;

class FixedSizeGuard : public QObject
{
public:
    // Watches `window`, whose minimum and maximum size are equal, for as long as it lives,
    // from now or from when it is first shown. Does nothing for a window that may be resized.
    static void keep(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FixedSizeGuard(QWidget *window, bool liftForMaximise);
    void watchStates();
    void stateChanged(Qt::WindowState state);
    void settleLater();
    void settle();

    QWidget *m_window;
    const QSize m_size;
    const bool m_liftForMaximise;
    bool m_lifted = false;
    bool m_settling = false;
    bool m_watchingStates = false;
};
