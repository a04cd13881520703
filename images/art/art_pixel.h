#pragma once

#include "bitmap.h"

#include <QColor>

#include <cstdint>

// The two rules every image of the art layer is read by.

// A pixel below half alpha is transparent; from half up it is opaque.
inline bool isOpaquePixel(QRgb pixel)
{
    return qAlpha(pixel) >= 128;
}

// A mask's colour is white (transparent) where it is nearer to white than
// to black, as the drawing window reads a mask. The squared distances
// differ by 3 * 255^2 - 510 * (r + g + b), so it is nearer white exactly
// when r + g + b is above 382.5: never a tie.
inline bool isNearerWhite(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) > 382;
}

// The top-left columns x rows pixels of the treasure (cut to its picture)
// as the game shows them, row y at out + y * stride: the picture's colour,
// opaque, or 0x00000000 where the mask is transparent. A cell outside the
// mask is opaque.
void drawGamePixels(const Bitmap &picture, const Bitmap &mask, std::uint32_t *out, qsizetype stride,
                    int columns, int rows);

// A pixel as the sheet compares it: transparent ones all alike, opaque
// ones by their colour alone.
inline QRgb normalisedPixel(QRgb pixel)
{
    return isOpaquePixel(pixel) ? (pixel | 0xFF000000u) : 0;
}
