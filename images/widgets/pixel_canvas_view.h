#pragma once

#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <optional>

class DrawingSession;
class QPainter;

// The cells of a drawing session enlarged, zoom screen pixels a cell. The
// left button strokes with the primary colour, the right one with the
// secondary; Ctrl with the wheel asks for a zoom around the pointer, the
// middle button or Space with the left one drags the canvas (the scroll
// area around it does both). The cell under the pointer is outlined. Only
// the cells the session reports changed are painted again. For a mask the
// picture can be shown under the cells, faintly, so that the user sees
// what the mask covers.
class PixelCanvasView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinZoom = 4;
    static constexpr int MaxZoom = 32;

    explicit PixelCanvasView(DrawingSession &session, QWidget *parent = nullptr);

    // Draws session from now on (the picture or the mask of one window).
    void setSession(DrawingSession &session);

    // The largest zoom step whose canvas fits in available.
    static int fittingZoom(QSize available);
    // The zoom steps (4, 6, 8, 12, 16, 24, 32) next above and below zoom,
    // zoom itself at either end.
    static int zoomStepAbove(int zoom);
    static int zoomStepBelow(int zoom);

    int zoom() const { return m_zoom; }
    // Clamped to MinZoom..MaxZoom.
    void setZoom(int zoom);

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
    // Looks again at which cell is under the pointer, where the pointer
    // last was on the screen: after a zoom or a scroll moved the cells
    // under a pointer that did not move.
    void followPointer();

    // Whether a drag of the canvas runs (middle button, or Space held with
    // the left one).
    bool panning() const { return m_panFrom.has_value(); }

signals:
    void zoomChanged(int zoom);
    // The pointer moved onto another cell, or off the grid.
    void hoveredCellChanged();
    // Ctrl+wheel: zoom to the given step, keeping the widget point at in
    // place on the screen.
    void zoomAroundRequested(int zoom, QPoint at);
    // A drag of the canvas by delta screen pixels.
    void panRequested(QPoint delta);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRgb shownColour(int x, int y) const;
    void setHovered(std::optional<QPoint> cell);
    void pointerAt(QPoint pos);
    void showPointerShape();
    void connectSession();
    void paintSelection(QPainter &painter);
    void paintMirrorAxes(QPainter &painter);
    // The marching edge runs while there is a selection.
    void followSelection();

    DrawingSession *m_session;
    QList<QMetaObject::Connection> m_connections;
    QTimer m_march;
    int m_marchOffset = 0;
    int m_zoom = 8;
    bool m_grid = false;
    QImage m_underlay;
    Qt::MouseButton m_strokeButton = Qt::NoButton;
    std::optional<QPoint> m_hovered;
    // Where the pointer last was, on the screen, while over the widget.
    std::optional<QPoint> m_pointer;
    bool m_spaceHeld = false;
    // The screen point a drag of the canvas last reached.
    std::optional<QPoint> m_panFrom;
};
