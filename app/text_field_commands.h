#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// The Edit menu's Cut, Copy, Paste and Select All act on the text field of
// the window that has the focus (the name or a memo), and are enabled only
// while one has it and the command would change or copy something there:
// elsewhere their keys are Exit's (Ctrl+X) and Save As's (Ctrl+A). A field's
// context menu holds these items and the window's Undo and Redo, and a memo
// keeps no undo of its own: what a field shows is stored as it is typed, so
// the only undo is the editor's, by its steps.
class TextFieldCommands : public QObject
{
    Q_OBJECT

public:
    struct Items
    {
        QAction *undo = nullptr;
        QAction *redo = nullptr;
        QAction *cut = nullptr;
        QAction *copy = nullptr;
        QAction *paste = nullptr;
        QAction *selectAll = nullptr;
    };

    // fields: the window's line edits and plain text edits.
    TextFieldCommands(QWidget *window, const QList<QWidget *> &fields, const Items &items);

private:
    // A field takes the focus, or another control of the window does; the
    // menu bar, a menu or another window leave the field that had it.
    void followFocus(QWidget *now);
    void showEnabled();
    void followClipboard();

    QWidget *m_window;
    QList<QWidget *> m_fields;
    Items m_items;
    // The field of the window that has the focus, or that had it before a
    // menu was opened; nothing when another control has it.
    QPointer<QWidget> m_focusedField;
    bool m_clipboardHasText = false;
};
