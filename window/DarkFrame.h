#pragma once

// Asks the window system to draw a top-level window's frame (title bar and border) dark, to
// match the dark style, whatever the desktop's own light or dark setting.
//
//   - Windows 10 (from 1809) and 11: the DWM attribute "use immersive dark mode" (20, or 19
//     before 20H1) set to TRUE. Qt sets the same attribute itself, to FALSE unless the system
//     is in dark mode: when it creates the window, when the application's palette changes and
//     when the system's light/dark setting changes. So the attribute is set again after each
//     of those, once Qt is done.
//   - X11: the window's _GTK_THEME_VARIANT property is "dark", which GNOME's window manager
//     (and others that read it) take for a dark frame. A property stays, so it is set when the
//     X window is made.
//   - Elsewhere (Wayland, macOS) nothing is asked: see docs/desktops.md.

class QWidget;

namespace DarkFrame {

// Keeps `window`'s frame dark from its first show on, for as long as it lives.
void keep(QWidget *window);

} // namespace DarkFrame
