#pragma once

#include <QListView>

class PackEditor;

// The treasure list: a single-selection list that behaves like a classic
// list box. Its selection can be moved but never emptied by the user. Only
// the left button selects; the list takes the focus on a left press (before
// the selection changes, so a pending exit event of the control that had the
// focus runs first) and by Tab, but never on a right press, which only opens
// the popup menu (customContextMenuRequested, viewport coordinates).
// Item texts (the model's display role) are never drawn; the keyboard
// search uses them.
class TreasureListBox : public QListView
{
    Q_OBJECT

public:
    explicit TreasureListBox(QWidget *parent = nullptr);

    // The editor owns which entry is current: a line the user selects (by
    // mouse, keys or letter search) is asked of it, and the list selects
    // the line of each entry it makes current. Call once the model (one row
    // per slot) is set.
    void followCurrentIndex(PackEditor &editor);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
