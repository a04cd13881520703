/*
 * Turns the cells of a canvas into screen colours through the canvas's colour table. canvasImage()
 * asks canvasColour() for every cell, so one rule for indexes past the table holds for both.
 */
#include "canvas_image.h"

QRgb canvasColour(const PixelCanvas &canvas, std::uint8_t index)
{
    const ColorTable &table = canvas.colorTable();
    if (index >= table.size())
        return qRgb(0, 0, 0);
    const TableColor &c = table[index];
    return qRgb(c.red, c.green, c.blue);
}

QImage canvasImage(const PixelCanvas &canvas)
{
    QImage image(PixelCanvas::Side, PixelCanvas::Side, QImage::Format_RGB32);
    for (int y = 0; y < PixelCanvas::Side; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < PixelCanvas::Side; ++x)
            row[x] = canvasColour(canvas, canvas.indexAt(QPoint(x, y)));
    }
    return image;
}
