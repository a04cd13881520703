#pragma once

#include <QFontMetrics>
#include <QListView>

#include <optional>
#include <utility>

class QMimeData;

class PackEditor;

// The treasure list: a single-selection list that behaves like a classic
// list box. Its selection can be moved but never emptied by the user. Only
// the left button selects; the list takes the focus on a left press (before
// the selection changes, so a pending exit event of the control that had the
// focus runs first) and by Tab, but never on a right press, which only opens
// the popup menu (customContextMenuRequested, viewport coordinates).
// Item texts (the model's display role) are never drawn; the keyboard
// search uses them. While it has no line it shows its empty hint. A line
// dragged onto another asks for the entry to move there (entryDropped);
// drags from elsewhere are left to the window.
class TreasureListBox : public QListView
{
    Q_OBJECT

public:
    explicit TreasureListBox(QWidget *parent = nullptr);

    // What a drag of the line at slot carries: the slot, for this list in
    // this process only.
    QMimeData *slotDragData(int slot) const;

    // The editor owns which entry is current: a line the user selects (by
    // mouse, keys or letter search) is asked of it, and the list selects
    // the line of each entry it makes current. Call once the model (one row
    // per slot) is set.
    void followCurrentIndex(PackEditor &editor);

    // How wide an item must be to draw any name a pack can hold whole in
    // the list's font (TreasureListDelegate::widthForWidestName). Measured
    // once per font: it takes milliseconds, and the window asks at every
    // resize.
    int widthForWidestName() const;

    // What the list says while it has no line: how to begin.
    QString emptyHint() const { return m_emptyHint; }
    void setEmptyHint(const QString &hint);

signals:
    // The line of slot from was dropped on the line of slot to (below the
    // last line: the last slot); from and to may be the same.
    void entryDropped(int from, int to);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The slot a drag of this list carries; nothing for other data.
    std::optional<int> draggedSlot(const QMimeData *data) const;

    // The font last measured and its width for the widest name.
    mutable std::optional<std::pair<QFontMetrics, int>> m_widestName;
    QString m_emptyHint;
};
