#include "FormFonts.h"

#include <QComboBox>
#include <QLineEdit>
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
        // Like 宋体, these draw Latin letters and blanks half as wide as a CJK character;
        // captions that align text with runs of blanks rely on that.
        QStringLiteral("AR PL UMing CN"),
        QStringLiteral("AR PL SungtiL GB"),
        QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Source Han Serif SC"),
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
        const QVariant pixels = child->property(property);
        if (!pixels.isValid())
            continue;
        const QFont font = songFont(pixels.toInt());
        child->setFont(font);
        // An editable combo box's text field does not take the box's font by itself.
        if (auto *combo = qobject_cast<QComboBox *>(child); combo && combo->lineEdit())
            combo->lineEdit()->setFont(font);
    }
}

} // namespace FormFonts
