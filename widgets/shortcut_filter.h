#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// Makes the main window's shortcuts win over the control that has the focus,
// as the window's menu does on the platform the editor was made for: a
// control would otherwise claim keys such as Ctrl+Z or Ctrl+D for itself.
// Installed on the application, it refuses such claims for the keys of the
// window's actions while the key goes to a control of that window, and
// swallows the key press of a shortcut that runs nothing (a disabled
// action). A text field (the name, a memo) keeps its standard editing keys,
// Cut, Copy, Paste, Select All and Insert: there Ctrl+X cuts and Ctrl+A
// selects all instead of Exit and Save As, and Insert adds no treasure.
// Dialogs and popup menus are other windows and keep their own keys.
class ShortcutFilter : public QObject
{
    Q_OBJECT

public:
    explicit ShortcutFilter(QWidget *window);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isWindowShortcut(const QKeyEvent *event) const;

    QWidget *m_window;
};
