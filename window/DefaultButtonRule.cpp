#include "DefaultButtonRule.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

DefaultButtonRule::DefaultButtonRule(QWidget *window) : QObject(window), m_window(window)
{
    // findChildren walks children in the order they were created, depth first.
    for (QPushButton *button : window->findChildren<QPushButton *>())
        m_buttons.append(button);
    // Key presses go to the focused control, which may be any descendant (an editable
    // combo box's inner line edit, say), so the rule watches the application's events.
    qApp->installEventFilter(this);
}

void DefaultButtonRule::mark(QPushButton *button)
{
    // QPushButton's own default flag draws the button as the default one; outside a dialog
    // Qt never clears it by itself, so it doubles as the mark.
    button->setDefault(true);
}

bool DefaultButtonRule::isMarked(const QPushButton *button) const
{
    return button->isDefault();
}

void DefaultButtonRule::setFieldButton(QWidget *field, QPushButton *button)
{
    m_fieldButtons.append({field, button});
}

bool DefaultButtonRule::canPress(const QPushButton *button)
{
    return button && button->isDefault() && button->isEnabled() && button->isVisible() &&
           (button->focusPolicy() & Qt::TabFocus);
}

QPushButton *DefaultButtonRule::target(const QWidget *focus) const
{
    for (const auto &[field, button] : m_fieldButtons) {
        if (focus && field == focus && canPress(button))
            return button;
    }
    for (const auto &button : m_buttons) {
        if (canPress(button))
            return button;
    }
    return nullptr;
}

bool DefaultButtonRule::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != m_window)
        return false;

    auto *pressed = qobject_cast<QPushButton *>(widget);
    if (!pressed)
        pressed = target(widget);
    if (!pressed)
        return false;
    pressed->click();
    return true;
}
