#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Runs a control's exit event when the focus moves from it to another
// control of the same window: by Tab, by a click on a control that takes the
// focus, also by a click while the window was inactive. Focus that goes to a
// menu, a popup, a dialog or a message box, to the menu bar, or away with
// the window's deactivation is no move between controls: the control that
// had the focus stays the last one, and no exit event runs when the focus
// comes back to it.
class FocusExitTracker : public QObject
{
    Q_OBJECT

public:
    explicit FocusExitTracker(QWidget *window);

    // The handler to run when the focus leaves control.
    void setExitHandler(QWidget *control, std::function<void()> handler);

private:
    void focusChanged(QWidget *old, QWidget *now);

    QWidget *m_window;
    QPointer<QWidget> m_last;
    QHash<QWidget *, std::function<void()>> m_handlers;
};
