#pragma once

// Which window system the program runs on, settled before the application object exists.
//
// Qt 6.4 prefers Wayland whenever a compositor answers. There its own title bar offers to
// maximise the fixed-size window, and it cannot centre itself; on Xwayland the desktop
// decorates and places it like any X window. So when the user has chosen nothing and an X
// display answers, the program runs on X. A user's QT_QPA_PLATFORM or -platform always wins.
//
// When neither system can be used, Qt would abort with advice to reinstall; the program says
// in one line what is missing instead and ends with NoDisplayExitCode.

#include <optional>
#include <string_view>

namespace DisplayPlatform {

inline constexpr int NoDisplayExitCode = 1;

// What start-up finds out about its surroundings.
struct Findings
{
    bool platformChosen = false; // QT_QPA_PLATFORM set, or -platform on the command line
    bool xDisplay = false;       // an X server accepts us on DISPLAY
    bool waylandDisplay = false; // a compositor listens on WAYLAND_DISPLAY
    bool waylandPlugin = false;  // Qt would find its Wayland platform plugin
};

enum class Outcome {
    QtChooses,           // leave the choice to Qt
    UseX11,              // run on the X display
    NoDisplay,           // neither X nor Wayland to be reached
    WaylandWithoutPlugin // a compositor, but no Wayland plugin and no X display
};

Outcome decide(const Findings &findings);

// The line shown for an outcome that ends the program; empty for the others.
std::string_view explanation(Outcome outcome);

// Looks around, then either adds "-platform xcb" to the arguments (which stay valid for the
// program's life) or, when no display can be used, prints the explanation to stderr and
// returns the exit code. Call first in main, before QApplication.
std::optional<int> prepare(int &argc, char **&argv);

// The look-ups behind prepare(), for the tests.
bool xDisplayAnswers();
bool waylandDisplayListens();
// Whether Qt would find a platform plugin for `key` ("wayland"): searched where Qt searches,
// the directory in QT_QPA_PLATFORM_PLUGIN_PATH and "platforms" in each library path.
bool platformPluginFound(std::string_view key, int argc, char **argv);

} // namespace DisplayPlatform
