/*
 * Lays out and paints a session's colours and turns clicks into colour choices. Painting, hit
 * testing and the size hint share one column count, swatch side and band height, so they agree on
 * where a swatch lies. A click only tells the session; repaints come through the session's
 * signals. The session is held by pointer and not owned, so it must outlive its use here.
 */
#include "palette_view.h"

#include "canvas_image.h"
#include "drawing_session.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// A picture's swatches are small so that 256 fit; a mask's two are large.
constexpr int TableSwatchSide = 14;
constexpr int MaskSwatchSide = 32;
// The band above the table with the two colours of the buttons.
constexpr QSize ButtonColourSize(40, 22);
constexpr int BandHeight = ButtonColourSize.height() + 6;

// A mark that shows on any colour: white or black by its lightness.
QColor markOn(const QColor &colour)
{
    return colour.lightness() < 128 ? Qt::white : Qt::black;
}

} // namespace

PaletteView::PaletteView(DrawingSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(&session)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connectSession();
}

void PaletteView::setSession(DrawingSession &session)
{
    if (&session == m_session)
        return;
    m_session = &session;
    connectSession();
    updateGeometry();
    update();
}

void PaletteView::connectSession()
{
    // Drops the former session's signals, or its changes would go on resizing and repainting this
    // view.
    for (const QMetaObject::Connection &c : m_connections)
        disconnect(c);
    m_connections = {
        connect(m_session, &DrawingSession::colorChanged, this, qOverload<>(&QWidget::update)),
        connect(m_session, &DrawingSession::tableChanged, this,
                [this] {
                    // A new table may hold another number of colours and so need another size; a
                    // changed button colour needs only the repaint.
                    updateGeometry();
                    update();
                }),
    };
}

int PaletteView::widestWidth()
{
    return Columns * TableSwatchSide + 1;
}

int PaletteView::count() const
{
    return int(m_session->canvas().colorTable().size());
}

int PaletteView::columns() const
{
    // At least 1 even for an empty table, because swatchRect, indexAt and sizeHint divide by it.
    return std::max(1, std::min(Columns, count()));
}

int PaletteView::side() const
{
    return m_session->canvas().kind() == ImageKind::Mask ? MaskSwatchSide : TableSwatchSide;
}

QRect PaletteView::swatchRect(int index) const
{
    return QRect((index % columns()) * side(), BandHeight + (index / columns()) * side(), side(),
                 side());
}

QRect PaletteView::buttonColourRect(bool primary) const
{
    return QRect(QPoint(primary ? 0 : ButtonColourSize.width() + 4, 0), ButtonColourSize);
}

std::optional<int> PaletteView::indexAt(QPoint pos) const
{
    // Division rounds toward zero, so x = -5 would otherwise count as column 0.
    if (pos.x() < 0 || pos.y() < BandHeight)
        return std::nullopt;
    const int column = pos.x() / side();
    const int index = (pos.y() - BandHeight) / side() * columns() + column;
    // The column is checked by itself: with 16 columns of 14, x = 224 gives column 16, which would
    // otherwise pass for the first swatch of the next row.
    if (column >= columns() || index >= count())
        return std::nullopt;
    return index;
}

QSize PaletteView::sizeHint() const
{
    // Rounded up, so a part-filled row counts: 17 colours in 16 columns give 32 / 16 = 2 rows.
    const int rows = (count() + columns() - 1) / columns();
    // A mask's two swatches take 64, less than the band, whose right edge at 83 then sets the
    // width to 84.
    return QSize(std::max(columns() * side(), buttonColourRect(false).right()) + 1,
                 BandHeight + rows * side() + 1);
}

void PaletteView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const PixelCanvas &canvas = m_session->canvas();
    const int primary = m_session->color(DrawingButton::Primary);
    const int secondary = m_session->color(DrawingButton::Secondary);
    QFont font = painter.font();
    font.setPixelSize(ButtonColourSize.height() - 6);
    font.setBold(true);
    painter.setFont(font);
    for (const bool isPrimary : {true, false}) {
        const QRect r = buttonColourRect(isPrimary);
        const QColor colour(canvasColour(canvas, std::uint8_t(isPrimary ? primary : secondary)));
        painter.fillRect(r, colour);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(markOn(colour));
        painter.drawText(r, Qt::AlignCenter, isPrimary ? QStringLiteral("L") : QStringLiteral("R"));
    }
    for (int i = 0; i < count(); ++i) {
        const QRect r = swatchRect(i);
        const QColor colour(canvasColour(canvas, std::uint8_t(i)));
        painter.fillRect(r, colour);
        if (i == primary || i == secondary) {
            painter.setPen(QPen(markOn(colour), 2));
            // Inset by 1 for the pen of 2, which keeps the frame within its swatch; the neighbours
            // filled later would paint over anything beyond it.
            painter.drawRect(r.adjusted(1, 1, -1, -1));
        }
    }
}

void PaletteView::mousePressEvent(QMouseEvent *event)
{
    const std::optional<int> index = indexAt(event->position().toPoint());
    if (!index)
        return;
    if (event->button() == Qt::LeftButton)
        m_session->setColor(DrawingButton::Primary, std::uint8_t(*index));
    else if (event->button() == Qt::RightButton)
        m_session->setColor(DrawingButton::Secondary, std::uint8_t(*index));
}
