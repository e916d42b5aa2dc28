#pragma once

#include <QIcon>

// The window icon, in the sizes a window shows it at (16 to 64 pixels).
QIcon appIcon();
