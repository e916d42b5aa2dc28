#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace Shell {

void openAddress(const QString &address)
{
    // On Windows this goes through the shell's default action; elsewhere through the
    // desktop's opener, started detached, so the window never waits on the browser.
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

} // namespace Shell
