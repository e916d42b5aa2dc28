#include "FormFonts.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>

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

void fitLabels(QWidget *form)
{
    for (QLabel *label : form->findChildren<QLabel *>()) {
        QWidget *parent = label->parentWidget();
        // A layout sizes its own labels (the status bar's panel).
        if (!parent || (parent->layout() && parent->layout()->indexOf(label) >= 0))
            continue;
        QSize size = label->size();
        const int frame = 2 * (label->margin() + label->frameWidth());
        if (label->wordWrap())
            size.setHeight(std::max(size.height(), label->heightForWidth(size.width())));
        else
            size.setWidth(
                std::max(size.width(), label->fontMetrics().horizontalAdvance(label->text()) + frame));
        label->resize(
            size.boundedTo(parent->size() - QSize(label->x(), label->y())).expandedTo(label->size()));
    }
}

} // namespace FormFonts
