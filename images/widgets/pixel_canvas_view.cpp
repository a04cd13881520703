/*
 * Shows a drawing session's cells enlarged and turns mouse, wheel and key input into strokes,
 * drags of the canvas and zoom requests. The mouse handlers turn widget points into cells with
 * cellAt and hand them to the session; its cellsChanged signal comes back as an update of the
 * pixels that pixelsOf gives, and paintEvent draws those cells again. A stroke and a drag share
 * m_strokeButton, and m_panFrom tells which of the two is running. Drags and wheel zooms are
 * merely announced by signals, so the owner has to scroll and to call setZoom. The pointer is kept
 * in screen coordinates, so that followPointer can find its cell again after the widget has moved.
 */
#include "pixel_canvas_view.h"

#include "canvas_image.h"
#include "drawing_session.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

namespace {

// Must stay in ascending order, since the step functions search it by halves and fittingZoom keeps
// the last step that fits. Its ends equal MinZoom and MaxZoom.
constexpr int ZoomSteps[] = {4, 6, 8, 12, 16, 24, 32};

// How much of the picture shows through a mask's cells.
constexpr int UnderlayPercent = 35;

QRgb blend(QRgb top, QRgb under)
{
    // Integer percentages: a channel of 255 over 0 gives 255 * 65 / 100 = 165, and 0 over 255
    // gives 89, so set and unset mask cells stay well apart whatever the picture holds.
    const auto mix = [](int a, int b) {
        return (a * (100 - UnderlayPercent) + b * UnderlayPercent) / 100;
    };
    return qRgb(mix(qRed(top), qRed(under)), mix(qGreen(top), qGreen(under)),
                mix(qBlue(top), qBlue(under)));
}

// Nothing for a button that does not draw; mousePressEvent then leaves the press to QWidget.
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
    , m_session(&session)
{
    // Without tracking, moves arrive only while a button is held, and the hovered cell would not
    // follow a free pointer.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover the exposed area itself. The
    // cells do, because setZoom fixes the widget to exactly the size of the grid.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The keys of the window reach it first: Space pans only while it holds.
    setFocusPolicy(Qt::StrongFocus);
    // The zoom is unchanged here, so no signal goes out; the call is needed for the fixed size it
    // sets.
    setZoom(m_zoom);
    m_march.setInterval(150);
    connect(&m_march, &QTimer::timeout, this, [this] {
        m_marchOffset = (m_marchOffset + 1) % 8;
        update(pixelsOf(m_session->selection()).adjusted(-1, -1, 1, 1));
    });
    connectSession();
    showPointerShape();
}

void PixelCanvasView::setSession(DrawingSession &session)
{
    if (&session == m_session)
        return;
    // The new session got no press, so the rest of a stroke begun in the old one must not reach
    // it: with no button noted, mouseMoveEvent and mouseReleaseEvent pass nothing on.
    m_strokeButton = Qt::NoButton;
    m_session = &session;
    connectSession();
    update();
    emit hoveredCellChanged(); // the same cell, another index
}

void PixelCanvasView::connectSession()
{
    // Otherwise a session no longer shown would go on repainting this widget. On the first call
    // the list is empty.
    for (const QMetaObject::Connection &c : m_connections)
        disconnect(c);
    m_connections = {
        connect(m_session, &DrawingSession::cellsChanged, this,
                [this](const QRect &cells) { update(pixelsOf(cells)); }),
        connect(m_session, &DrawingSession::tableChanged, this, qOverload<>(&QWidget::update)),
        // The old edge and the new one: the whole canvas is cheap enough.
        connect(m_session, &DrawingSession::selectionChanged, this,
                &PixelCanvasView::followSelection),
        connect(m_session, &DrawingSession::mirrorChanged, this, qOverload<>(&QWidget::update)),
    };
    // The session may come with a selection already made, for which no signal will arrive, so the
    // timer is set to match it here.
    followSelection();
}

void PixelCanvasView::followSelection()
{
    if (m_session->hasSelection())
        m_march.start();
    else
        m_march.stop();
    update();
}

int PixelCanvasView::fittingZoom(QSize available)
{
    // The shorter side decides. With 32 cells a side, 500 x 450 gives 450 / 32 = 14, and the
    // largest step not above that is 12. A space too small for any step still gets the first one,
    // 4.
    const int fit = std::min(available.width(), available.height()) / PixelCanvas::Side;
    int zoom = ZoomSteps[0];
    for (const int step : ZoomSteps) {
        if (step <= fit)
            zoom = step;
    }
    return zoom;
}

int PixelCanvasView::zoomStepAbove(int zoom)
{
    // The first step greater than zoom: 8 gives 12, and so does 10, which lies between steps. From
    // 32 there is none, and 32 comes back.
    const auto next = std::upper_bound(std::begin(ZoomSteps), std::end(ZoomSteps), zoom);
    return next != std::end(ZoomSteps) ? *next : std::clamp(zoom, MinZoom, MaxZoom);
}

int PixelCanvasView::zoomStepBelow(int zoom)
{
    // The first step not less than zoom, then the one before it: 8 finds 8 and gives 6, 10 finds
    // 12 and gives 8. For 4 the search stops at the beginning, and 4 comes back.
    const auto below = std::lower_bound(std::begin(ZoomSteps), std::end(ZoomSteps), zoom);
    return below != std::begin(ZoomSteps) ? *std::prev(below) : std::clamp(zoom, MinZoom, MaxZoom);
}

void PixelCanvasView::setZoom(int zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    const bool changed = zoom != m_zoom;
    // Stored before the resize and the signal, so that whoever reacts to either reads the new
    // zoom.
    m_zoom = zoom;
    setFixedSize(PixelCanvas::Side * m_zoom, PixelCanvas::Side * m_zoom);
    update();
    if (changed)
        emit zoomChanged(m_zoom);
}

void PixelCanvasView::setGridShown(bool shown)
{
    m_grid = shown;
    update();
}

void PixelCanvasView::setUnderlay(const QImage &picture)
{
    // A null image stays null, which is what shownColour tests to leave the cells unblended.
    m_underlay = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    update();
}

// At zoom 8, the points 0 to 7 give cell 0, -1 to -8 give cell -1, and -9 gives -2. Plain division
// would put -1 to -7 into cell 0, as if they were on the grid.
QPoint PixelCanvasView::cellAt(QPoint pos) const
{
    // Rounded down, so that a point left of or above the grid is outside it.
    const auto cell = [this](int v) { return v >= 0 ? v / m_zoom : (v + 1) / m_zoom - 1; };
    return QPoint(cell(pos.x()), cell(pos.y()));
}

// The reverse of cellAt for whole cells, without clipping to the grid: at zoom 8 the single cell
// 3, 2 is the 8 x 8 block at 24, 16.
QRect PixelCanvasView::pixelsOf(const QRect &cells) const
{
    return QRect(cells.x() * m_zoom, cells.y() * m_zoom, cells.width() * m_zoom,
                 cells.height() * m_zoom);
}

// Expects a cell inside the grid, as paintEvent passes after clipping. Where the underlay is
// smaller than the grid, the cells beyond it keep their plain colour.
QRgb PixelCanvasView::shownColour(int x, int y) const
{
    const PixelCanvas &canvas = m_session->canvas();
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
    // The exposed rectangle grows to whole cells: at zoom 8 the columns 10 to 20 touch cells 1 and
    // 2, which are filled from 8 to 23. What follows is painted over the cells, so the order
    // matters: grid, mirror axes, selection and last the hovered cell.
    const QRect cells =
        QRect(cellAt(dirty.topLeft()), cellAt(dirty.bottomRight())).intersected(grid);
    if (cells.isEmpty())
        return;
    QPainter painter(this);
    for (int y = cells.top(); y <= cells.bottom(); ++y) {
        for (int x = cells.left(); x <= cells.right(); ++x)
            painter.fillRect(x * m_zoom, y * m_zoom, m_zoom, m_zoom, QColor(shownColour(x, y)));
    }
    if (m_grid) {
        // Lines on the left and top edge of each cell, grey so that they
        // show on black and white alike.
        painter.setPen(QColor(128, 128, 128, 160));
        const QRect area = pixelsOf(cells);
        for (int x = cells.left(); x <= cells.right(); ++x)
            painter.drawLine(x * m_zoom, area.top(), x * m_zoom, area.bottom());
        for (int y = cells.top(); y <= cells.bottom(); ++y)
            painter.drawLine(area.left(), y * m_zoom, area.right(), y * m_zoom);
    }
    paintMirrorAxes(painter);
    paintSelection(painter);
    if (m_hovered && !panning()) {
        // Black inside white, so that it shows on any colour.
        const QRect r = pixelsOf(QRect(*m_hovered, QSize(1, 1)));
        painter.setPen(Qt::white);
        // A one pixel pen draws a rectangle one pixel wider and higher than its size, hence the
        // -1. At zoom 8 the white outline takes pixels 0 to 7 of the cell and the black one 1 to
        // 6.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(1, 1, -2, -2));
    }
}

void PixelCanvasView::paintSelection(QPainter &painter)
{
    if (!m_session->hasSelection())
        return;
    // White under black dashes that move along: it shows on any colour.
    const QRect edge = pixelsOf(m_session->selection()).adjusted(0, 0, -1, -1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(edge);
    QPen dashes(Qt::black, 1, Qt::CustomDashLine);
    // Four pixels on and four off repeat after 8, the number at which the timer wraps
    // m_marchOffset; change both together or the dashes jump.
    dashes.setDashPattern({4, 4});
    dashes.setDashOffset(m_marchOffset);
    painter.setPen(dashes);
    painter.drawRect(edge);
}

void PixelCanvasView::paintMirrorAxes(QPainter &painter)
{
    // Between cells 15 and 16, where the session reflects strokes.
    const int middle = PixelCanvas::Side / 2 * m_zoom;
    const int end = PixelCanvas::Side * m_zoom;
    QPen axis(QColor(0, 170, 255), 2, Qt::DashLine);
    painter.setPen(axis);
    if (m_session->mirrorsLeftRight())
        painter.drawLine(middle, 0, middle, end);
    if (m_session->mirrorsTopBottom())
        painter.drawLine(0, middle, end, middle);
}

void PixelCanvasView::mousePressEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    // Tested before the strokes, so that the left button with Space held drags and does not draw.
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && m_spaceHeld)) {
        // A drag would overwrite m_strokeButton, and the release that ends the running stroke
        // would then not be recognised. The press is swallowed instead.
        if (!m_session->strokeRunning()) {
            m_panFrom = global;
            m_strokeButton = event->button();
            showPointerShape();
            // The outline is not drawn during a drag, so the cell is painted again to remove it.
            if (m_hovered)
                update(pixelsOf(QRect(*m_hovered, QSize(1, 1))));
        }
        return;
    }
    const std::optional<DrawingButton> button = strokeButton(event->button());
    if (!button || panning()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_strokeButton = event->button();
    // Set anew at each press and before it reaches the session, so Shift counts for this one fill
    // and does not carry over to the next.
    if (m_session->tool() == DrawingTool::Fill)
        m_session->setFillMode((event->modifiers() & Qt::ShiftModifier) ? FillMode::EveryCellOfColor
                                                                        : FillMode::Connected);
    m_session->press(cellAt(event->position().toPoint()), *button);
}

void PixelCanvasView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    m_pointer = global;
    if (m_panFrom) {
        if (event->buttons() & m_strokeButton) {
            // Measured on the screen, because the widget itself moves under the pointer as the
            // canvas scrolls, and its own coordinates would shift along. Each delta counts from
            // the last point, not from the start of the drag.
            const QPoint delta = global - *m_panFrom;
            m_panFrom = global;
            if (!delta.isNull())
                emit panRequested(delta);
        }
        return;
    }
    pointerAt(event->position().toPoint());
    // The cell may lie outside the grid when the pointer is dragged beyond the edge; it is passed
    // on as it is.
    if (m_session->strokeRunning() && (event->buttons() & m_strokeButton))
        m_session->move(cellAt(event->position().toPoint()));
}

void PixelCanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go of another button ends neither the stroke nor the drag.
    if (event->button() != m_strokeButton)
        return;
    m_strokeButton = Qt::NoButton;
    if (m_panFrom) {
        // Cleared first, since showPointerShape would otherwise keep the closed hand.
        m_panFrom.reset();
        showPointerShape();
        followPointer();
        return;
    }
    if (m_session->strokeRunning())
        m_session->release(cellAt(event->position().toPoint()));
}

void PixelCanvasView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(event); // the scroll area scrolls
        return;
    }
    m_pointer = event->globalPosition().toPoint();
    const int delta = event->angleDelta().y();
    // One step for each event, however far the wheel turned: up from 8 asks for 12. A purely
    // sideways turn has a delta of 0 and leaves the zoom alone.
    const int zoom = delta > 0 ? zoomStepAbove(m_zoom) : delta < 0 ? zoomStepBelow(m_zoom) : m_zoom;
    if (zoom != m_zoom)
        emit zoomAroundRequested(zoom, event->position().toPoint());
    // Accepted even at the last step, so that Ctrl with the wheel does not begin to scroll there.
    event->accept();
}

void PixelCanvasView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->modifiers()) {
        // Repeats of a held Space are accepted but change nothing, which keeps them from reaching
        // the parent widget.
        if (!event->isAutoRepeat()) {
            m_spaceHeld = true;
            showPointerShape();
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PixelCanvasView::keyReleaseEvent(QKeyEvent *event)
{
    // Modifiers are not tested here, unlike on the press: a Space let go while Shift is down must
    // still end the hold.
    if (event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat()) {
            m_spaceHeld = false;
            showPointerShape();
        }
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void PixelCanvasView::focusOutEvent(QFocusEvent *event)
{
    // A release that goes elsewhere must not leave the canvas panning.
    m_spaceHeld = false;
    showPointerShape();
    QWidget::focusOutEvent(event);
}

void PixelCanvasView::leaveEvent(QEvent *event)
{
    // A drag may leave the widget; the pointer is kept for followPointer to use when the button is
    // released.
    if (!m_panFrom) {
        m_pointer.reset();
        setHovered(std::nullopt);
    }
    QWidget::leaveEvent(event);
}

void PixelCanvasView::followPointer()
{
    if (!m_pointer)
        return;
    const QPoint pos = mapFromGlobal(*m_pointer);
    // Only where the canvas shows: a scrolled canvas reaches under the
    // scroll area's edges.
    QRect shown = rect();
    // The parent's top left corner in this widget's coordinates: a canvas scrolled 100 pixels to
    // the right shows from x = 100 on.
    if (parentWidget())
        shown &= QRect(mapFromParent(QPoint(0, 0)), parentWidget()->size());
    if (!shown.contains(pos)) {
        setHovered(std::nullopt);
        return;
    }
    pointerAt(pos);
}

void PixelCanvasView::pointerAt(QPoint pos)
{
    const QPoint cell = cellAt(pos);
    const bool inside = QRect(0, 0, PixelCanvas::Side, PixelCanvas::Side).contains(cell);
    setHovered(inside ? std::optional<QPoint>(cell) : std::nullopt);
}

void PixelCanvasView::showPointerShape()
{
    if (m_panFrom)
        setCursor(Qt::ClosedHandCursor);
    else if (m_spaceHeld)
        setCursor(Qt::OpenHandCursor);
    else
        setCursor(Qt::CrossCursor);
}

void PixelCanvasView::setHovered(std::optional<QPoint> cell)
{
    // Moves within one cell end here, so they cause neither a repaint nor a signal.
    if (cell == m_hovered)
        return;
    const auto outline = [this](const std::optional<QPoint> &c) {
        if (c)
            update(pixelsOf(QRect(*c, QSize(1, 1))));
    };
    outline(m_hovered);
    // Changed between the two updates, so that the old cell loses its outline and the new one
    // gains it, and before the signal, whose receivers may read hoveredCell.
    m_hovered = cell;
    outline(m_hovered);
    emit hoveredCellChanged();
}
