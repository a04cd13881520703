#pragma once

#include <QPoint>
#include <QRect>
#include <QStyledItemDelegate>

class QFontMetrics;

// Draws the items of the treasure list (TreasureListDrawItem): each item is
// 50 pixels high and as wide as the list, filled with the list's background
// or, when selected, the highlight colour; the entry's picture at (15, 1) at
// its own size, unscaled and opaque, in a one-pixel frame (a white picture
// shows on the white background); its Name (decoded) with the top-left
// corner at (2, 35) on an opaque background, cut with an ellipsis where it
// would pass the item's right edge; then the focus frame. A disabled entry's
// name is greyed and a "no entry" mark stands right of its picture. The
// item's own text is never drawn. Name, flag and picture come from the
// model's NameRole, EnabledRole and PictureRole.
class TreasureListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int ItemHeight = 50;
    // Where a name starts, from the item's left edge.
    static constexpr int NameLeft = 2;
    // Where the picture's top-left corner is, inside its frame.
    static constexpr QPoint PictureAt{15, 1};
    // The mark of a disabled entry, right of the picture.
    static constexpr QRect DisabledMark{52, 3, 11, 11};

    // The name as an item itemWidth pixels wide draws it: whole when it
    // fits, else cut with an ellipsis.
    static QString shownName(const QString &name, const QFontMetrics &metrics, int itemWidth);
    // How wide an item must be to draw any name a pack can hold whole.
    static int widthForWidestName(const QFontMetrics &metrics);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
