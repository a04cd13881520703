/*
 * Draws small views of a treasure's picture and mask and of the two combined, and lets a click
 * choose which one is edited. The rectangles are chained from left to right, each placed from the
 * one before it, and painting, the size hint and the mouse all use them, so a change to one moves
 * everything after it. No image is kept: changes in the drawing or its sessions ask for a repaint,
 * and paintEvent builds the images afresh.
 */
#include "treasure_previews.h"

#include "art_render.h"
#include "canvas_image.h"
#include "drawing_session.h"
#include "treasure_drawing.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int Side = PixelCanvas::Side;
constexpr int Scale = 2;
constexpr int Gap = 6;

// Light and dark squares of 4 screen pixels, as paint programs show what
// is transparent.
void paintChequers(QPainter &painter, const QRect &area)
{
    constexpr int Square = 4;
    for (int y = area.top(); y <= area.bottom(); y += Square) {
        for (int x = area.left(); x <= area.right(); x += Square) {
            // Counted from the area's own corner, so the top left square is light wherever the
            // area lies.
            const bool dark = ((x - area.left()) / Square + (y - area.top()) / Square) % 2;
            painter.fillRect(QRect(x, y, Square, Square).intersected(area),
                             dark ? QColor(0xcc, 0xcc, 0xcc) : QColor(0xff, 0xff, 0xff));
        }
    }
}

} // namespace

TreasurePreviews::TreasurePreviews(TreasureDrawing &drawing, const QStringList &captions,
                                   QWidget *parent)
    : QWidget(parent)
    , m_drawing(drawing)
    , m_captions(captions)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (const ImageKind kind : ImageKinds) {
        // A kind that is not drawn has no session, and there is nothing to listen to.
        if (DrawingSession *session = m_drawing.session(kind)) {
            connect(session, &DrawingSession::cellsChanged, this, qOverload<>(&QWidget::update));
            connect(session, &DrawingSession::tableChanged, this, qOverload<>(&QWidget::update));
        }
    }
    connect(&m_drawing, &TreasureDrawing::editedKindChanged, this, qOverload<>(&QWidget::update));
}

int TreasurePreviews::captionHeight() const
{
    return fontMetrics().height() + 2;
}

QRect TreasurePreviews::imageRect(ImageKind kind) const
{
    const int column = kind == ImageKind::Picture ? 0 : 1;
    // With 32 cells at scale 2 the picture starts at x = 2 and the mask at 2 + (64 + 6 + 4) = 76.
    return QRect(2 + column * (Side * Scale + Gap + 4), 2, Side * Scale, Side * Scale);
}

QRect TreasurePreviews::gameRect() const
{
    // QRect::right() is the last column inside, 139 for the mask, so this starts at 149 and the
    // small view after it at 212 + 8 = 220.
    return QRect(imageRect(ImageKind::Mask).right() + Gap + 4, 2, Side * Scale, Side * Scale);
}

QRect TreasurePreviews::gameOwnSizeRect() const
{
    return QRect(gameRect().right() + Gap + 2, 2, Side, Side);
}

QSize TreasurePreviews::sizeHint() const
{
    // The images need 251 + 3 = 254 pixels. Three columns as wide as the longest caption may need
    // more, and the larger width wins.
    int width = gameOwnSizeRect().right() + 3;
    for (const QString &caption : m_captions)
        width = std::max(width, fontMetrics().horizontalAdvance(caption) * 3 + 3 * Gap);
    return QSize(width, 2 + Side * Scale + captionHeight() + 4);
}

QImage TreasurePreviews::gameView() const
{
    return gameImage(m_drawing.picture(), m_drawing.mask());
}

void TreasurePreviews::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor frame = palette().color(QPalette::Mid);
    const QColor highlight = palette().color(QPalette::Highlight);
    const auto caption = [&](const QRect &image, int which, bool bold) {
        QFont font = painter.font();
        // Set for every caption, bold or not, because the painter keeps its font from one call to
        // the next.
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        // Three pixels wider than the image on either side. The captions of picture and mask still
        // do not touch, as their images are 10 pixels apart; a longer text is cut with an
        // ellipsis.
        const QRect line(image.left() - Gap / 2, image.bottom() + 3, image.width() + Gap,
                         captionHeight());
        painter.drawText(
            line, Qt::AlignHCenter | Qt::AlignTop,
            fontMetrics().elidedText(m_captions.value(which), Qt::ElideRight, line.width()));
    };
    for (const ImageKind kind : ImageKinds) {
        const QRect r = imageRect(kind);
        const int which = kind == ImageKind::Picture ? 0 : 1;
        const DrawingSession *session = m_drawing.session(kind);
        const QImage image =
            session ? canvasImage(session->canvas()) : QImage(); // a kind not drawn shows blank
        if (image.isNull())
            painter.fillRect(r, palette().color(QPalette::Window));
        else
            painter.drawImage(r, image);
        const bool edited = m_drawing.editedKind() == kind;
        painter.setPen(QPen(edited ? highlight : frame, edited ? 2 : 1));
        // Moved out by one pixel, so that a frame of width 1 runs around the image and covers none
        // of it.
        painter.drawRect(r.adjusted(-1, -1, 0, 0));
        caption(r, which, edited);
    }
    const QImage view = gameView();
    for (const QRect &game : {gameRect(), gameOwnSizeRect()}) {
        // The ground comes first, for the image to leave it visible where it is transparent.
        paintChequers(painter, game);
        painter.drawImage(game, view);
        painter.setPen(frame);
        painter.drawRect(game.adjusted(-1, -1, 0, 0));
    }
    caption(gameRect(), 2, false);
}

void TreasurePreviews::mousePressEvent(QMouseEvent *event)
{
    // The rectangles do not overlap, so at most one kind matches. A click on the game's views or
    // between the images does nothing.
    for (const ImageKind kind : ImageKinds) {
        if (imageRect(kind).contains(event->position().toPoint()))
            m_drawing.edit(kind);
    }
}
