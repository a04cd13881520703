#pragma once

#include <QScrollArea>

class PixelCanvasView;

// The scroll area the enlarged canvas shows in: zooms keep a point of the
// canvas where it is on the screen (the pointer's for Ctrl+wheel, the
// middle of the area for the keys), drags of the canvas scroll it, and Fit
// takes the largest zoom at which the whole canvas is in sight.
class CanvasScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit CanvasScrollArea(PixelCanvasView *view, QWidget *parent = nullptr);

    // zoom, with the canvas point under at (a point of the viewport) kept
    // under it where the scroll bars allow.
    void zoomAround(int zoom, QPoint at);
    void zoomAroundMiddle(int zoom);
    // The largest zoom (MinZoom at least) at which the canvas fits in the
    // viewport without scroll bars.
    int fittingZoom() const;
    void fit();
    // Scrolls so that the canvas moves by delta screen pixels.
    void panBy(QPoint delta);

    // The area asks for room for the whole canvas, up to size (the screen
    // less the rest of the window): a window that opens that large.
    void setMaximumOpeningSize(QSize size) { m_maximumOpening = size; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    PixelCanvasView *m_view;
    QSize m_maximumOpening{512, 512};
};
