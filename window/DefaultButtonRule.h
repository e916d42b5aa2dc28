#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <utility>

class QPushButton;
class QWidget;

// The Enter key for a whole window, as desktop users know it from dialogs (Qt's own default
// button works only inside a QDialog). A push button can be marked; a mark is never cleared.
// Enter on a focused push button presses that button. A field may name the button that
// answers it: Enter there presses that button when it is marked. Enter anywhere else in the
// window presses the first marked button, in creation order, that can take the focus, and
// with no such button the key goes on to the focused control as usual.
class DefaultButtonRule : public QObject
{
    Q_OBJECT

public:
    // Takes the window's push buttons in creation order; add no buttons to it afterwards.
    explicit DefaultButtonRule(QWidget *window);

    void mark(QPushButton *button);
    bool isMarked(const QPushButton *button) const;
    // Enter in `field` presses `button` whenever `button` is marked, wherever it stands in
    // the creation order: a box's own button answers what was typed there.
    void setFieldButton(QWidget *field, QPushButton *button);
    // The button Enter presses while the focus is on `focus` (not a push button), or null;
    // for a field with its own marked button, that button.
    QPushButton *target(const QWidget *focus = nullptr) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool canPress(const QPushButton *button);

    QWidget *m_window;
    QList<QPointer<QPushButton>> m_buttons;
    QList<std::pair<QPointer<QWidget>, QPointer<QPushButton>>> m_fieldButtons;
};
