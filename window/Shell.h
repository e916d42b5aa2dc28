#pragma once

#include <QString>

namespace Shell {

// Hands an address to the desktop's default handler (the user's web browser for http),
// without waiting for it and without looking at the outcome.
void openAddress(const QString &address);

} // namespace Shell
