#include "focus_exit_tracker.h"

#include <QApplication>
#include <QMenuBar>
#include <QWidget>

FocusExitTracker::FocusExitTracker(QWidget *window)
    : m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusExitTracker::focusChanged);
}

void FocusExitTracker::setExitHandler(QWidget *control, std::function<void()> handler)
{
    m_handlers.insert(control, std::move(handler));
}

void FocusExitTracker::focusChanged(QWidget *, QWidget *now)
{
    if (!now || now->window() != m_window)
        return;
    for (QWidget *w = now; w && w != m_window; w = w->parentWidget()) {
        if (qobject_cast<QMenuBar *>(w))
            return;
    }
    QWidget *previous = m_last;
    if (previous == now)
        return;
    // The new control counts as focused before the handler runs, so that a
    // handler that moves the focus itself is not answered with another exit.
    m_last = now;
    const auto handler = m_handlers.constFind(previous);
    if (previous && handler != m_handlers.constEnd())
        (*handler)();
}
