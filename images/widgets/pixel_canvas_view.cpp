#include "pixel_canvas_view.h"

#include "canvas_image.h"
#include "drawing_session.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

namespace {

constexpr int ZoomSteps[] = {4, 6, 8, 12, 16, 24, 32};

// How much of the picture shows through a mask's cells.
constexpr int UnderlayPercent = 35;

QRgb blend(QRgb top, QRgb under)
{
    const auto mix = [](int a, int b) {
        return (a * (100 - UnderlayPercent) + b * UnderlayPercent) / 100;
    };
    return qRgb(mix(qRed(top), qRed(under)), mix(qGreen(top), qGreen(under)),
                mix(qBlue(top), qBlue(under)));
}

std::optional<DrawingButton> strokeButton(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return DrawingButton::Primary;
    if (button == Qt::RightButton)
        return DrawingButton::Secondary;
    return std::nullopt;
}

} // namespace

PixelCanvasView::PixelCanvasView(DrawingSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setZoom(m_zoom);
    connect(&m_session, &DrawingSession::cellsChanged, this,
            [this](const QRect &cells) { update(pixelsOf(cells)); });
    connect(&m_session, &DrawingSession::tableChanged, this, qOverload<>(&QWidget::update));
}

int PixelCanvasView::fittingZoom(QSize available)
{
    const int fit = std::min(available.width(), available.height()) / PixelCanvas::Side;
    int zoom = ZoomSteps[0];
    for (const int step : ZoomSteps) {
        if (step <= fit)
            zoom = step;
    }
    return zoom;
}

void PixelCanvasView::setZoom(int zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    const bool changed = zoom != m_zoom;
    m_zoom = zoom;
    setFixedSize(PixelCanvas::Side * m_zoom, PixelCanvas::Side * m_zoom);
    update();
    if (changed)
        emit zoomChanged(m_zoom);
}

void PixelCanvasView::zoomIn()
{
    const auto next = std::upper_bound(std::begin(ZoomSteps), std::end(ZoomSteps), m_zoom);
    if (next != std::end(ZoomSteps))
        setZoom(*next);
}

void PixelCanvasView::zoomOut()
{
    const auto below = std::lower_bound(std::begin(ZoomSteps), std::end(ZoomSteps), m_zoom);
    if (below != std::begin(ZoomSteps))
        setZoom(*std::prev(below));
}

void PixelCanvasView::setGridShown(bool shown)
{
    m_grid = shown;
    update();
}

void PixelCanvasView::setUnderlay(const QImage &picture)
{
    m_underlay = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    update();
}

QPoint PixelCanvasView::cellAt(QPoint pos) const
{
    // Rounded down, so that a point left of or above the grid is outside it.
    const auto cell = [this](int v) { return v >= 0 ? v / m_zoom : (v + 1) / m_zoom - 1; };
    return QPoint(cell(pos.x()), cell(pos.y()));
}

QRect PixelCanvasView::pixelsOf(const QRect &cells) const
{
    return QRect(cells.x() * m_zoom, cells.y() * m_zoom, cells.width() * m_zoom,
                 cells.height() * m_zoom);
}

QRgb PixelCanvasView::shownColour(int x, int y) const
{
    const PixelCanvas &canvas = m_session.canvas();
    const QRgb colour = canvasColour(canvas, canvas.indexAt(QPoint(x, y)));
    if (canvas.kind() != ImageKind::Mask || m_underlay.isNull() || x >= m_underlay.width()
        || y >= m_underlay.height())
        return colour;
    return blend(colour, m_underlay.pixel(x, y));
}

void PixelCanvasView::paintEvent(QPaintEvent *event)
{
    const QRect grid(0, 0, PixelCanvas::Side, PixelCanvas::Side);
    const QRect dirty = event->rect();
    const QRect cells =
        QRect(cellAt(dirty.topLeft()), cellAt(dirty.bottomRight())).intersected(grid);
    if (cells.isEmpty())
        return;
    QPainter painter(this);
    for (int y = cells.top(); y <= cells.bottom(); ++y) {
        for (int x = cells.left(); x <= cells.right(); ++x)
            painter.fillRect(x * m_zoom, y * m_zoom, m_zoom, m_zoom, QColor(shownColour(x, y)));
    }
    if (!m_grid)
        return;
    // Lines on the left and top edge of each cell, grey so that they show
    // on black and white alike.
    painter.setPen(QColor(128, 128, 128, 160));
    const QRect area = pixelsOf(cells);
    for (int x = cells.left(); x <= cells.right(); ++x)
        painter.drawLine(x * m_zoom, area.top(), x * m_zoom, area.bottom());
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        painter.drawLine(area.left(), y * m_zoom, area.right(), y * m_zoom);
}

void PixelCanvasView::mousePressEvent(QMouseEvent *event)
{
    const std::optional<DrawingButton> button = strokeButton(event->button());
    if (!button) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_strokeButton = event->button();
    m_session.press(cellAt(event->position().toPoint()), *button);
}

void PixelCanvasView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    const bool inside = QRect(0, 0, PixelCanvas::Side, PixelCanvas::Side).contains(cell);
    setHovered(inside ? std::optional<QPoint>(cell) : std::nullopt);
    if (m_session.strokeRunning() && (event->buttons() & m_strokeButton))
        m_session.move(cell);
}

void PixelCanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != m_strokeButton || !m_session.strokeRunning())
        return;
    m_strokeButton = Qt::NoButton;
    m_session.release(cellAt(event->position().toPoint()));
}

void PixelCanvasView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(event); // the scroll area scrolls
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta > 0)
        zoomIn();
    else if (delta < 0)
        zoomOut();
    event->accept();
}

void PixelCanvasView::leaveEvent(QEvent *event)
{
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void PixelCanvasView::setHovered(std::optional<QPoint> cell)
{
    if (cell == m_hovered)
        return;
    m_hovered = cell;
    emit hoveredCellChanged();
}
