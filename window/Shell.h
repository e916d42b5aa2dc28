#pragma once

#include <QString>

class QWidget;

namespace Shell {

// Hands an address to the desktop's default handler (the user's web browser for http),
// without waiting for it and without looking at the outcome.
void openAddress(QWidget *owner, const QString &address);

} // namespace Shell
