#include "treasure_list_delegate.h"

#include "code_page.h"
#include "treasure_entry.h"
#include "treasure_list_model.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QStyle>

#include <algorithm>

QString TreasureListDelegate::shownName(const QString &name, const QFontMetrics &metrics,
                                        int itemWidth)
{
    return metrics.elidedText(name, Qt::ElideRight, std::max(itemWidth - NameLeft, 0));
}

// The widest run of one single-byte character of the code page, as long as
// a name holds bytes (measured whole, as advances need not be whole
// pixels). A double-byte character is no wider than two of those in the
// faces the program uses, so no name of whole characters is wider.
int TreasureListDelegate::widthForWidestName(const QFontMetrics &metrics)
{
    int widest = 0;
    for (int byte = 0x20; byte <= 0xDF; ++byte) {
        if (byte > 0x7E && byte < 0xA1)
            continue; // lead bytes and unused codes
        const QString run = CodePage::decode(QByteArray(TreasureEntry::MaxNameBytes, char(byte)));
        widest = std::max(widest, metrics.horizontalAdvance(run));
    }
    return NameLeft + widest;
}

QSize TreasureListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // As wide as the list's client area; the view never makes an item
    // narrower than that.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    return QSize(qMax(width, 1), ItemHeight);
}

namespace {

// Halfway from the background to the text: a greyed text that still reads
// on the highlight as on the list's background.
QColor greyed(const QColor &text, const QColor &background)
{
    return QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
                  (text.blue() + background.blue()) / 2);
}

// A circle with a slash through it, the sign of something switched off.
void drawDisabledMark(QPainter &painter, const QRect &mark, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(Qt::NoBrush);
    const QRectF circle = QRectF(mark).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.drawEllipse(circle);
    const qreal inset = circle.width() * 0.15;
    painter.drawLine(circle.topLeft() + QPointF(inset, inset),
                     circle.bottomRight() - QPointF(inset, inset));
    painter.restore();
}

} // namespace

void TreasureListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QRect rect = option.rect;
    // A selected item keeps the highlight colour while the list has no focus.
    const bool selected = option.state & QStyle::State_Selected;
    const QColor brush =
        option.palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
    const QColor textColor = option.palette.color(
        QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    const bool enabled = index.data(TreasureListModel::EnabledRole).toBool();
    const QColor nameColor = enabled ? textColor : greyed(textColor, brush);

    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, brush);

    const QImage picture = index.data(TreasureListModel::PictureRole).value<QImage>();
    if (!picture.isNull()) {
        const QPoint at = rect.topLeft() + PictureAt;
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(at, picture);
        // Mid-grey shows on white, on black and on the highlight alike.
        painter->setPen(option.palette.color(QPalette::Active, QPalette::Mid));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRect(at, picture.size()).adjusted(-1, -1, 0, 0));
    }
    if (!enabled && index.data(TreasureListModel::EnabledRole).isValid())
        drawDisabledMark(*painter, DisabledMark.translated(rect.topLeft()), nameColor);

    const QVariant name = index.data(TreasureListModel::NameRole);
    if (name.isValid()) {
        painter->setFont(option.font);
        painter->setPen(nameColor);
        painter->setBackgroundMode(Qt::OpaqueMode);
        painter->setBackground(brush);
        const QRect textRect(rect.left() + NameLeft, rect.top() + 35, rect.width() - NameLeft,
                             rect.height() - 35);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          shownName(name.toString(), painter->fontMetrics(), rect.width()));
    }
    painter->restore();

    // A classic focus frame: a dotted rectangle that inverts what lies
    // under it, so the picture keeps its colours.
    if (option.state & QStyle::State_HasFocus) {
        painter->save();
        painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white, 1, Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}
