#include "shortcut_filter.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
}

// The keys with which a text field edits its text on this platform. Insert
// alone toggles nothing in a field, but it must not add a treasure there.
bool isTextEditingKey(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Insert
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return true;
    for (const QKeySequence::StandardKey key :
         {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll}) {
        if (event->matches(key))
            return true;
    }
    return false;
}

} // namespace

ShortcutFilter::ShortcutFilter(QWidget *window)
    : m_window(window)
{
}

bool ShortcutFilter::isWindowShortcut(const QKeyEvent *event) const
{
    const int key = event->key();
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Shift
        || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key)));
    // The window's own actions (the layout makes them children of the window).
    const QList<QAction *> actions = m_window->findChildren<QAction *>(Qt::FindDirectChildrenOnly);
    for (const QAction *action : actions) {
        for (const QKeySequence &shortcut : action->shortcuts()) {
            if (shortcut == pressed)
                return true;
        }
    }
    return false;
}

bool ShortcutFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    if (isTextField(widget) && isTextEditingKey(keyEvent)) {
        // Accepted: the field gets the key before any shortcut of the window.
        if (type == QEvent::ShortcutOverride) {
            keyEvent->accept();
            return true;
        }
        return false;
    }
    if (!isWindowShortcut(keyEvent))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Not accepted: the control does not get the key first, so the
        // shortcut runs.
        keyEvent->ignore();
        return true;
    }
    // A key press arrives only when no enabled shortcut took the key.
    keyEvent->accept();
    return true;
}
