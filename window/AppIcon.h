#pragma once

#include <QIcon>

// The application icon in every size it is drawn at (16 to 256 pixels).
QIcon appIcon();
