#include "ButtonTabsStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

namespace {

constexpr int kGap = 2; // between two buttons, and round them

} // namespace

void ButtonTabsStyle::apply(QTabWidget *pages)
{
    auto *style = new ButtonTabsStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(pages);
    pages->setStyle(style);
    pages->tabBar()->setStyle(style);
    pages->tabBar()->setDrawBase(false);
}

void ButtonTabsStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    if (element == CE_TabBarTabShape) {
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            QStyleOptionButton button;
            button.QStyleOption::operator=(*tab);
            button.rect = tab->rect.adjusted(kGap, kGap, -kGap, -kGap);
            button.state = tab->state & ~(State_Selected | State_HasFocus);
            if (tab->state & State_Selected) {
                // A pressed button of the palette: sunken and darker than the others. The
                // highlight colour is left to focus, so the page shown never looks focused.
                button.state |= State_On | State_Sunken;
                button.palette.setColor(QPalette::Button, tab->palette.color(QPalette::Mid));
            }
            baseStyle()->drawControl(CE_PushButtonBevel, &button, painter, widget);
            // Focus reached from the keyboard shows as an outline in the highlight colour.
            // Not Fusion's focus frame: its light fill would make the pressed button look
            // raised beside the others.
            if ((tab->state & State_HasFocus) && (tab->state & State_KeyboardFocusChange)) {
                painter->save();
                painter->setRenderHint(QPainter::Antialiasing, true);
                painter->setPen(QPen(tab->palette.color(QPalette::Highlight), 1));
                painter->setBrush(Qt::NoBrush);
                painter->drawRoundedRect(QRectF(button.rect).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
                painter->restore();
            }
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ButtonTabsStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    if (element == PE_FrameTabWidget || element == PE_FrameTabBarBase)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize ButtonTabsStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                        const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_TabBarTab)
        result += QSize(2 * kGap, 0);
    return result;
}

int ButtonTabsStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // No frame round the pages: they use the page control's whole width.
    if (metric == PM_DefaultFrameWidth && qobject_cast<const QTabWidget *>(widget))
        return 0;
    if (metric == PM_TabBarTabShiftVertical || metric == PM_TabBarTabShiftHorizontal)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
