#pragma once

// Which window system the program runs on, settled around the application object's birth.
//
// Qt 6.4 prefers Wayland whenever a compositor answers. There its own title bar offers to
// maximise the fixed-size window, and it cannot centre itself; on Xwayland the desktop
// decorates and places it like any X window. So when the user has chosen nothing, the program
// hands Qt its own list to try in order: X, then Wayland, then "offscreen" as a catch, so that
// Qt does not abort with advice to reinstall when neither can be used. Ending on the catch
// means there was no display: the program says in one line what is missing and ends with
// NoDisplayExitCode. A user's QT_QPA_PLATFORM or -platform always wins.

#include "tavelnor_config.h"

#include <optional>
#include <string_view>

namespace DisplayPlatform {

inline constexpr int NoDisplayExitCode = 1;

inline constexpr std::string_view noDisplayLine =
    TAVELNOR_PRODUCT_NAME " needs a display: neither an X display (DISPLAY) nor a Wayland display "
                          "(WAYLAND_DISPLAY) can be reached. Start it in a desktop session, or on a virtual "
                          "X server: xvfb-run -a Project1 (package xvfb).";
inline constexpr std::string_view waylandWithoutPluginLine =
    TAVELNOR_PRODUCT_NAME " found a Wayland display but no X display, and Qt's Wayland plugin is "
                          "not installed: install qt6-wayland, or run it where Xwayland is available.";

// Call first in main. Unless the user chose a platform, adds "-platform <list>" to the
// arguments (which stay valid for the program's life) and holds back what Qt says while it
// tries the list. Returns the exit code, having said why, when there is nothing to try.
std::optional<int> prepare(int &argc, char **&argv);

// Call right after the application object exists. When Qt ended on the catch, says why and
// returns the exit code; otherwise passes on what Qt said while it tried.
std::optional<int> settle();

// Whether a compositor listens where Qt's Wayland plugin would connect; decides which of the
// two lines fits.
bool waylandDisplayListens();

} // namespace DisplayPlatform
