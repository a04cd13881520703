#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

class DrawingSession;

// The cells of a drawing session enlarged, zoom screen pixels a cell. The
// left button strokes with the primary colour, the right one with the
// secondary; Ctrl with the wheel zooms. Only the cells the session reports
// changed are painted again. For a mask the picture can be shown under the
// cells, faintly, so that the user sees what the mask covers.
class PixelCanvasView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinZoom = 4;
    static constexpr int MaxZoom = 32;

    explicit PixelCanvasView(DrawingSession &session, QWidget *parent = nullptr);

    // The largest zoom step whose canvas fits in available.
    static int fittingZoom(QSize available);

    int zoom() const { return m_zoom; }
    // Clamped to MinZoom..MaxZoom.
    void setZoom(int zoom);
    // The next zoom step up or down (4, 6, 8, 12, 16, 24, 32).
    void zoomIn();
    void zoomOut();

    bool gridShown() const { return m_grid; }
    void setGridShown(bool shown);

    // A 32x32 picture shown under a mask's cells at reduced strength; a
    // null image shows none.
    void setUnderlay(const QImage &picture);

    // The cell under a point of the widget (outside the grid for a point
    // beyond it), and the widget's pixels of a block of cells.
    QPoint cellAt(QPoint pos) const;
    QRect pixelsOf(const QRect &cells) const;

    // The cell the pointer is over, if it is over one.
    std::optional<QPoint> hoveredCell() const { return m_hovered; }

signals:
    void zoomChanged(int zoom);
    // The pointer moved onto another cell, or off the grid.
    void hoveredCellChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRgb shownColour(int x, int y) const;
    void setHovered(std::optional<QPoint> cell);

    DrawingSession &m_session;
    int m_zoom = 8;
    bool m_grid = false;
    QImage m_underlay;
    Qt::MouseButton m_strokeButton = Qt::NoButton;
    std::optional<QPoint> m_hovered;
};
