// The drawing window's canvas, offscreen at 32x zoom: a mouse move during a
// pencil stroke (the event and the repaint it causes, one new cell each
// time) against repainting the whole canvas once with nothing changed. The
// canvas paints only the cells the session reports changed, so the ratio
// stays well under 2. Likewise a floating selection of the whole canvas, a
// checkerboard, moved by one cell (an arrow key) and repainted: every cell
// changes, so it costs one whole repaint and the session's own work, which
// must stay small beside it (at most 2 again).
#include "default_images.h"
#include "drawing_session.h"
#include "pixel_canvas_view.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

// A canvas view of the default picture (or the canvas given) at 32x zoom,
// shown and painted once.
struct ShownCanvas
{
    DrawingSession session;
    PixelCanvasView view{session};

    explicit ShownCanvas(PixelCanvas canvas = *PixelCanvas::fromBitmap(defaultPicture(),
                                                                       ImageKind::Picture))
        : session(std::move(canvas))
    {
        view.setZoom(PixelCanvasView::MaxZoom);
        view.show();
        QApplication::processEvents();
    }

    QPointF centre(QPoint cell) const
    {
        const int z = view.zoom();
        return QPointF(cell.x() * z + z / 2, cell.y() * z + z / 2);
    }

    void send(QEvent::Type type, QPoint cell, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPointF at = centre(cell);
        QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
};

// The cells in a snake through the grid: each next to the one before.
QPoint snakeCell(int step)
{
    const int side = PixelCanvas::Side;
    const int y = (step / side) % side;
    const int x = y % 2 == 0 ? step % side : side - 1 - step % side;
    return QPoint(x, y);
}

void BM_PencilMoveAt32(benchmark::State &state)
{
    ShownCanvas canvas;
    canvas.session.setTool(DrawingTool::Pencil);
    const int cells = PixelCanvas::Side * PixelCanvas::Side;
    int step = 0;
    std::uint8_t colour = 1;
    for (auto _ : state) {
        if (step % cells == 0) {
            // A fresh stroke in another colour, so that every move draws.
            state.PauseTiming();
            canvas.send(QEvent::MouseButtonRelease, snakeCell(step - 1), Qt::LeftButton,
                        Qt::NoButton);
            colour = colour == 1 ? 2 : 1;
            canvas.session.setColor(DrawingButton::Primary, colour);
            canvas.send(QEvent::MouseButtonPress, snakeCell(step), Qt::LeftButton, Qt::LeftButton);
            QApplication::processEvents();
            ++step;
            state.ResumeTiming();
        }
        canvas.send(QEvent::MouseMove, snakeCell(step), Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
        ++step;
    }
    if (canvas.session.canvas().indexAt(snakeCell(step - 1)) != colour)
        state.SkipWithError("the stroke did not draw");
}

// The default picture's cells as a checkerboard of two colours: each cell
// differs from its neighbours, so a move by one cell changes every cell.
PixelCanvas checkerboard()
{
    PixelCanvas canvas = *PixelCanvas::fromBitmap(defaultPicture(), ImageKind::Picture);
    for (int y = 0; y < PixelCanvas::Side; ++y)
        for (int x = 0; x < PixelCanvas::Side; ++x)
            canvas.pencil(QPoint(x, y), std::uint8_t((x + y) % 2 == 0 ? 1 : 2));
    return canvas;
}

void BM_SelectionMoveAt32(benchmark::State &state)
{
    ShownCanvas canvas(checkerboard());
    canvas.session.selectAll();
    // Lifted once, outside the timing: the arrow keys then only move it.
    canvas.session.moveSelection(PixelCanvas::Direction::Right);
    QApplication::processEvents();
    bool right = false;
    for (auto _ : state) {
        canvas.session.moveSelection(right ? PixelCanvas::Direction::Right
                                           : PixelCanvas::Direction::Left);
        QApplication::processEvents();
        right = !right;
    }
    if (!canvas.session.selectionFloats())
        state.SkipWithError("the selection did not float");
}

void BM_WholeCanvasRepaint(benchmark::State &state)
{
    ShownCanvas canvas;
    for (auto _ : state) {
        canvas.view.update();
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_PencilMoveAt32);
BENCHMARK(BM_SelectionMoveAt32);
BENCHMARK(BM_WholeCanvasRepaint);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("pencil move at 32x/whole canvas repaint (at most 2)", "BM_PencilMoveAt32",
                        "BM_WholeCanvasRepaint");
    reporter.PrintRatio("32x32 selection moved one cell at 32x/whole canvas repaint (at most 2)",
                        "BM_SelectionMoveAt32", "BM_WholeCanvasRepaint");
    return 0;
}
