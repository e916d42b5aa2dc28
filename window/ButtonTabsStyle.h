#pragma once

#include <QProxyStyle>

class QTabWidget;

// Draws a page control's tabs as push buttons side by side, with no frame round the pages:
// the selected page's button is shown pressed. Works over whatever style the application
// has, so the pages look right with or without a named style.
class ButtonTabsStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Gives `pages` and its tab bar this look; the style belongs to `pages`.
    static void apply(QTabWidget *pages);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;

private:
    using QProxyStyle::QProxyStyle;
};
