/*
 * Turns a text resource into a palette and puts it on the application together with the Fusion
 * style. Data runs one way: a name is matched to a resource, its lines are parsed into a Style,
 * and only a fully parsed Style reaches QApplication. Nothing is cached, so each load reads the
 * resource again.
 */
#include "StyleManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMetaEnum>
#include <QStyleFactory>
#include <QTextStream>

namespace StyleManager {

namespace {

const QString kStyleDir = QStringLiteral(":/styles");
const QString kSuffix = QStringLiteral(".style");

// "Role = #rrggbb" sets the role in every colour group; "Disabled.Role = ..." (or Active.,
// Inactive.) only in that group. Blank lines, "#" comments and "[section]" lines are skipped.
bool parse(QFile &file, Style *style)
{
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    const QMetaEnum groups = QMetaEnum::fromType<QPalette::ColorGroup>();
    // Filled locally and handed over only after the last line, so a bad line leaves the caller's
    // palette untouched.
    QPalette palette;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return false;
        QString key = line.left(eq).trimmed();
        const QColor color = QColor::fromString(line.mid(eq + 1).trimmed());
        // "Text = #ffffff" has no dot and keeps All; "Disabled.Text = #808080" splits into group
        // Disabled and role Text.
        int group = QPalette::All;
        if (const qsizetype dot = key.indexOf(QLatin1Char('.')); dot >= 0) {
            group = groups.keyToValue(key.left(dot).toLatin1().constData());
            key = key.mid(dot + 1);
        }
        const int role = roles.keyToValue(key.toLatin1().constData());
        // keyToValue gives -1 for an unknown name; one such line rejects the whole file.
        if (role < 0 || group < 0 || !color.isValid())
            return false;
        // Later lines win: a plain role below a "Disabled." line for the same role overwrites it.
        palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role), color);
    }
    style->palette = palette;
    return true;
}

} // namespace

QStringList styleNames()
{
    QStringList names;
    for (const QString &file : QDir(kStyleDir).entryList({QLatin1Char('*') + kSuffix}, QDir::Files))
        names.append(file.chopped(kSuffix.size()));
    return names;
}

bool loadStyle(const QString &name, Style *style)
{
    // The name as written is the usual case; listing the folder costs more at start-up.
    if (QFile exact(kStyleDir + QLatin1Char('/') + name + kSuffix);
        !name.isEmpty() && exact.open(QIODevice::ReadOnly | QIODevice::Text)) {
        style->name = name;
        return parse(exact, style);
    }
    for (const QString &known : styleNames()) {
        if (known.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QFile file(kStyleDir + QLatin1Char('/') + known + kSuffix);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        // The listed spelling is stored, so asking for "tabletdark" yields "TabletDark".
        style->name = known;
        return parse(file, style);
    }
    return false;
}

bool trySetStyle(const QString &name)
{
    Style style;
    if (!loadStyle(name, &style))
        return false;
    // QApplication takes ownership of the created style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(style.palette);
    return true;
}

void setStyle(const QString &name)
{
    if (!trySetStyle(name))
        QMessageBox::critical(nullptr, QApplication::applicationName(),
                              QStringLiteral("Style '%1' not found.").arg(name));
}

} // namespace StyleManager
