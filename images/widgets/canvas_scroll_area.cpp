/*
 * Scrolls and zooms the enlarged canvas. The view asks for zooms and pans by signal and the area
 * carries them out with its scroll bars, whose changes make the view look up the pointer again.
 * zoomAroundMiddle() and fit() both end in zoomAround().
 */
#include "canvas_scroll_area.h"

#include "pixel_canvas.h"
#include "pixel_canvas_view.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

CanvasScrollArea::CanvasScrollArea(PixelCanvasView *view, QWidget *parent)
    : QScrollArea(parent)
    , m_view(view)
{
    setWidget(view);
    setAlignment(Qt::AlignCenter);
    // The canvas takes the keys; a click on the frame leaves them there.
    setFocusPolicy(Qt::NoFocus);
    connect(view, &PixelCanvasView::zoomAroundRequested, this,
            [this](int zoom, QPoint at) { zoomAround(zoom, m_view->mapTo(viewport(), at)); });
    connect(view, &PixelCanvasView::panRequested, this, &CanvasScrollArea::panBy);
    const auto follow = [this] { m_view->followPointer(); };
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, view, follow);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, view, follow);
}

void CanvasScrollArea::zoomAround(int zoom, QPoint at)
{
    const int before = m_view->zoom();
    // The canvas point under at, in cells (fractions kept).
    const QPointF cell = QPointF(at - m_view->pos()) / before;
    m_view->setZoom(zoom);
    // The scroll area laid the larger canvas out as it resized.
    const QPointF wanted = cell * m_view->zoom() - QPointF(at);
    // With cell 10.5 under x = 100, a zoom from 8 to 16 wants 10.5 * 16 - 100 = 68; the bar clamps
    // a value out of its range.
    horizontalScrollBar()->setValue(int(std::lround(wanted.x())));
    verticalScrollBar()->setValue(int(std::lround(wanted.y())));
    m_view->followPointer();
}

void CanvasScrollArea::zoomAroundMiddle(int zoom)
{
    zoomAround(zoom, viewport()->rect().center());
}

int CanvasScrollArea::fittingZoom() const
{
    // The room without scroll bars, so that bars in sight now do not make the fit smaller.
    const QSize room = maximumViewportSize();
    // Rounded down: 500 by 400 gives 400 / 32 = 12, before the clamp.
    const int fit = std::min(room.width(), room.height()) / PixelCanvas::Side;
    return std::clamp(fit, PixelCanvasView::MinZoom, PixelCanvasView::MaxZoom);
}

void CanvasScrollArea::fit()
{
    zoomAroundMiddle(fittingZoom());
}

void CanvasScrollArea::panBy(QPoint delta)
{
    // The bars run against the canvas: moving it 5 to the right lowers the value by 5.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
}

QSize CanvasScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return (m_view->size() + QSize(frame, frame)).boundedTo(m_maximumOpening);
}

QSize CanvasScrollArea::minimumSizeHint() const
{
    // The whole canvas at the smallest zoom.
    const int side = PixelCanvas::Side * PixelCanvasView::MinZoom + 2 * frameWidth();
    return QSize(side, side);
}
