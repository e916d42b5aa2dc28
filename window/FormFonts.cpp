#include "FormFonts.h"

#include <QVariant>
#include <QWidget>

namespace FormFonts {

QStringList songFamilies()
{
    return {
        QStringLiteral("宋体"),
        QStringLiteral("SimSun"),
        QStringLiteral("NSimSun"),
        QStringLiteral("Songti SC"),
        QStringLiteral("STSong"),
        QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Source Han Serif SC"),
        QStringLiteral("AR PL UMing CN"),
        QStringLiteral("AR PL SungtiL GB"),
        QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"),
        QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Microsoft YaHei"),
        QStringLiteral("PingFang SC"),
    };
}

QFont songFont(int pixelSize)
{
    QFont font;
    font.setFamilies(songFamilies());
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::Serif);
    return font;
}

void apply(QWidget *form)
{
    const char *property = "fontPixels";
    if (const QVariant pixels = form->property(property); pixels.isValid())
        form->setFont(songFont(pixels.toInt()));
    for (QWidget *child : form->findChildren<QWidget *>()) {
        if (const QVariant pixels = child->property(property); pixels.isValid())
            child->setFont(songFont(pixels.toInt()));
    }
}

}  // namespace FormFonts
