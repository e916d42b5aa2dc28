#include "AppIcon.h"

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 72, 128, 256})
        icon.addFile(QStringLiteral(":/icon/tavelnor-%1.png").arg(size), QSize(size, size));
    return icon;
}
