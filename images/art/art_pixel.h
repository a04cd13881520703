#pragma once

#include <QColor>

#include <cstdint>

// The two rules every image of the art layer is read by.

// A pixel below half alpha is transparent; from half up it is opaque.
inline bool isOpaquePixel(QRgb pixel)
{
    return qAlpha(pixel) >= 128;
}

// A mask's colour is white (transparent) where it is nearer to white than
// to black; a tie is black, as the drawing window reads a mask.
inline bool isNearerWhite(std::uint32_t rgb)
{
    const int r = int((rgb >> 16) & 0xFF);
    const int g = int((rgb >> 8) & 0xFF);
    const int b = int(rgb & 0xFF);
    const int toBlack = r * r + g * g + b * b;
    const int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toWhite < toBlack;
}

// The treasure's pixel at (x, y) as the game shows it: the picture's colour,
// opaque, or 0x00000000 where the mask is transparent. A cell outside the
// mask is opaque. (x, y) lies inside the picture.
template<class BitmapType>
QRgb gamePixel(const BitmapType &picture, const BitmapType &mask, int x, int y)
{
    if (x < mask.width() && y < mask.height() && isNearerWhite(mask.pixelRgb(x, y)))
        return 0;
    return QRgb(picture.pixelRgb(x, y) | 0xFF000000u);
}

// A pixel as the sheet compares it: transparent ones all alike, opaque
// ones by their colour alone.
inline QRgb normalisedPixel(QRgb pixel)
{
    return isOpaquePixel(pixel) ? (pixel | 0xFF000000u) : 0;
}
