#pragma once

#include "bitmap.h"
#include "default_images.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

// Indices into the default palette: white, the first entries of its red,
// green and blue ramps, and black.
constexpr int White = 0, Red = 215, Green = 225, Blue = 235, Black = 255;

// A side x side 8-bit picture of one colour of the default palette.
inline Bitmap solidPicture(int colourIndex, int side = 32)
{
    return Bitmap::fromParts(side, side, 8, defaultPalette(),
                             QByteArray(side * ((side + 3) / 4 * 4), char(colourIndex)));
}

// A red square (8..23 both ways) on black.
inline Bitmap redOnBlack()
{
    QByteArray rows(32 * 32, char(Black));
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            rows[y * 32 + x] = char(Red);
    return Bitmap::fromParts(32, 32, 8, defaultPalette(), rows);
}

// The default palette in reverse order: a picture whose colour table
// differs from the reference palette.
inline Bitmap foreignPicture()
{
    ColorTable palette = defaultPalette();
    std::reverse(palette.begin(), palette.end());
    return Bitmap::fromParts(32, 32, 8, palette, QByteArray(32 * 32, char(3)));
}

// A 4-bit picture, a depth the rules refuse for a picture.
inline Bitmap fourBit()
{
    return Bitmap::fromParts(32, 32, 4, ColorTable(16), QByteArray(16 * 32, '\0'));
}

// A picture of 24 bits per pixel, which the rules refuse for a picture.
inline Bitmap trueColour()
{
    return Bitmap::fromParts(32, 32, 24, {}, QByteArray(96 * 32, '\x40'));
}

// The bitmap's file with header fields the rules accept but no "BM": only
// the codec refuses it.
inline QByteArray withoutSignature(const Bitmap &bitmap)
{
    QByteArray bytes = bitmap.toBytes();
    bytes[0] = 'X';
    bytes[1] = 'X';
    return bytes;
}
