#pragma once

#include <QStyledItemDelegate>

class TMainForm;

// Draws the items of the treasure list (TreasureListDrawItem): each item is
// 50 pixels high and as wide as the list, filled with the list's background
// or, when selected, the highlight colour; the entry's picture at (15, 0) at
// its own size, unscaled and opaque; its Name (decoded) with the top-left
// corner at (2, 35) on an opaque background; then the focus frame. The
// item's own text is never drawn. Pictures come from the main window's
// display cache, so no bitmap is converted while painting.
class TreasureListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int ItemHeight = 50;

    TreasureListDelegate(const TMainForm *form, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const TMainForm *m_form;
};
