#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>

// Named visual styles carried as resources (":/styles/<Name>.style"): a full palette for
// Qt's Fusion style. Names are looked up without regard to case.
namespace StyleManager {

struct Style
{
    QString name;
    QPalette palette;
};

QStringList styleNames();
// The style of that name, read from its resource; false when there is none.
bool loadStyle(const QString &name, Style *style);
// Applies the named style to the whole application; false (and no change) when it is missing.
bool trySetStyle(const QString &name);
// As trySetStyle, but a missing style is reported in an error box naming it; the
// application then goes on with its default look.
void setStyle(const QString &name);

} // namespace StyleManager
