#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

// The Enter key for a whole window, as desktop users know it from dialogs (Qt's own default
// button works only inside a QDialog). A push button can be marked; a mark is never cleared.
// Enter on a focused push button presses that button; Enter anywhere else in the window
// presses the first marked button, in creation order, that can take the focus, and with no
// such button the key goes on to the focused control as usual.
class DefaultButtonRule : public QObject
{
    Q_OBJECT

public:
    // Takes the window's push buttons in creation order; add no buttons to it afterwards.
    explicit DefaultButtonRule(QWidget *window);

    void mark(QPushButton *button);
    bool isMarked(const QPushButton *button) const;
    // The button Enter presses while the focus is not on a push button, or null.
    QPushButton *target() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QList<QPointer<QPushButton>> m_buttons;
};
