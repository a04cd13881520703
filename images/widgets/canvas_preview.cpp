#include "canvas_preview.h"

#include "canvas_image.h"
#include "drawing_session.h"

#include <QPainter>

namespace {

constexpr int Border = 1;

} // namespace

CanvasPreview::CanvasPreview(DrawingSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setFixedSize(sizeHint());
    connect(&m_session, &DrawingSession::cellsChanged, this, qOverload<>(&QWidget::update));
    connect(&m_session, &DrawingSession::tableChanged, this, qOverload<>(&QWidget::update));
}

QSize CanvasPreview::sizeHint() const
{
    return QSize(PixelCanvas::Side + 2 * Border, PixelCanvas::Side + 2 * Border);
}

void CanvasPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // As the picture boxes show it: on a high-density screen each cell is
    // scaled up without smoothing.
    painter.drawImage(QPoint(Border, Border), canvasImage(m_session.canvas()));
}
