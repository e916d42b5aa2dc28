#include "AppIcon.h"

#include <QImageReader>
#include <QPixmap>

QIcon appIcon()
{
    QIcon icon;
    // Title bar, task bar and switcher sizes, up to twice the usual on high-density screens.
    // Larger pictures come from the installed icon theme (the desktop entry names it);
    // every size given here is decoded and sent to the window system at start-up.
    for (int size : {16, 24, 32, 48, 64}) {
        // Read as PNG outright: guessing the format would first load every image plugin.
        QImageReader reader(QStringLiteral(":/icon/tavelnor-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
