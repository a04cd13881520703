#pragma once

#include <QString>

class QLabel;
class QStatusBar;
class QWidget;
class TextTable;

// The notice in the status bar that characters typed into a field could
// not be stored, in a label of its own: it takes no focus, a screen reader
// reads it, no menu's status tip takes it away, and however long it never
// widens the window. It names the field by its label, as a screen reader
// does, and stays until another field is changed or another pack is shown,
// so that the keys typed after the character do not take it away.
class FieldNotice
{
public:
    explicit FieldNotice(QStatusBar *bar);

    // characters typed into field could not be stored, in the words of
    // messages; none: a notice about another field goes.
    void show(const QWidget *field, const QString &characters, const TextTable &messages);
    void clear();

private:
    QLabel *m_label;
    const QWidget *m_field = nullptr;
};
