#pragma once

#include "pixel_canvas.h"

#include <QImage>
#include <QRgb>

#include <cstdint>

// The colour a cell of index shows: the table's colour, black for an index
// the table does not hold.
QRgb canvasColour(const PixelCanvas &canvas, std::uint8_t index);

// The cells as a 32x32 image (RGB32), one pixel a cell: for the preview and
// the clipboard.
QImage canvasImage(const PixelCanvas &canvas);
