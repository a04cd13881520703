/*
 * Keeps track of which text field the Edit commands are for and whether the clipboard holds text,
 * and enables the commands from that. Changes of focus, clipboard, selection and text all end in
 * showEnabled, which reads the field afresh. A command that is triggered goes to the field
 * remembered at that moment.
 */
#include "text_field_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>

TextFieldCommands::TextFieldCommands(QWidget *window, const QList<QWidget *> &fields,
                                     const Items &items)
    : m_window(window)
    , m_fields(fields)
    , m_items(items)
{
    // The same two separators serve every field's context menu; they belong to this object.
    auto *between = new QAction(this);
    between->setSeparator(true);
    auto *beforeSelectAll = new QAction(this);
    beforeSelectAll->setSeparator(true);
    for (QWidget *field : fields) {
        field->setContextMenuPolicy(Qt::ActionsContextMenu);
        field->addActions({items.undo, items.redo, between, items.cut, items.copy, items.paste,
                           beforeSelectAll, items.selectAll});
        if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
            memo->setUndoRedoEnabled(false);
            connect(memo, &QPlainTextEdit::selectionChanged, this, &TextFieldCommands::showEnabled);
            connect(memo, &QPlainTextEdit::textChanged, this, &TextFieldCommands::showEnabled);
        } else if (auto *line = qobject_cast<QLineEdit *>(field)) {
            connect(line, &QLineEdit::selectionChanged, this, &TextFieldCommands::showEnabled);
            connect(line, &QLineEdit::textChanged, this, &TextFieldCommands::showEnabled);
        }
    }

    // Makes one slot out of the line edit's and the memo's form of a command. The field is looked
    // up when the slot runs, not when it is made, and with no field both casts give null and
    // nothing happens.
    const auto onField = [this](auto lineCommand, auto memoCommand) {
        return [this, lineCommand, memoCommand] {
            QWidget *field = m_focusedField;
            if (auto *line = qobject_cast<QLineEdit *>(field))
                (line->*lineCommand)();
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
                (memo->*memoCommand)();
        };
    };
    connect(items.cut, &QAction::triggered, this, onField(&QLineEdit::cut, &QPlainTextEdit::cut));
    connect(items.copy, &QAction::triggered, this,
            onField(&QLineEdit::copy, &QPlainTextEdit::copy));
    connect(items.paste, &QAction::triggered, this,
            onField(&QLineEdit::paste, &QPlainTextEdit::paste));
    connect(items.selectAll, &QAction::triggered, this,
            onField(&QLineEdit::selectAll, &QPlainTextEdit::selectAll));

    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { followFocus(now); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TextFieldCommands::followClipboard);
    // Neither signal has come yet, so the state at the start is read here.
    followFocus(m_window->focusWidget());
    followClipboard();
}

void TextFieldCommands::followFocus(QWidget *now)
{
    // Opening the Edit menu from Comments must leave Comments as the target, or the command picked
    // there would have no field to act on. A null widget, as when the program loses the focus,
    // changes nothing either; a button or list of this window clears the field.
    if (m_fields.contains(now)) {
        m_focusedField = now;
    } else if (now && now->window() == m_window && !qobject_cast<QMenuBar *>(now)
               && !qobject_cast<QMenu *>(now)) {
        m_focusedField = nullptr;
    }
    showEnabled();
}

void TextFieldCommands::followClipboard()
{
    // The clipboard may give no data at all, which counts as no text.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    m_clipboardHasText = data && data->hasText();
    showEnabled();
}

void TextFieldCommands::showEnabled()
{
    // These values stand when there is no field, and leave all four commands disabled.
    bool selected = false;
    bool empty = true;
    QWidget *field = m_focusedField;
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        selected = line->hasSelectedText();
        empty = line->text().isEmpty();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        selected = memo->textCursor().hasSelection();
        empty = memo->document()->isEmpty();
    }
    m_items.cut->setEnabled(selected);
    m_items.copy->setEnabled(selected);
    m_items.paste->setEnabled(field && m_clipboardHasText);
    m_items.selectAll->setEnabled(!empty);
}
