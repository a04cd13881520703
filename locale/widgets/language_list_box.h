#pragma once

#include <QListWidget>

// The language dialog's list: one line selected at a time, and while the
// list has lines one of them always is. A click below the lines, Ctrl+click
// or Ctrl+Space on the selected line leaves it selected, so OK always has a
// language to take. Lines are cut at the right edge, never scrolled to.
class LanguageListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit LanguageListBox(QWidget *parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
};
