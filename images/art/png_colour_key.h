#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// Qt 6.4's PNG reader misreads a 16-bit RGB image that names one colour
// transparent (a tRNS chunk, as ImageMagick writes a 48-bit PNG with
// transparency): its pixels come out scrambled, with bytes from outside
// the row. Without that chunk the same pixels read exactly, so the colour
// is taken out before decoding and applied after.

// The transparent colour of a 16-bit RGB PNG, each channel as the file
// holds it.
struct PngColourKey
{
    quint16 red = 0;
    quint16 green = 0;
    quint16 blue = 0;
};

// When png is a PNG of 16-bit RGB with a transparent colour before its
// image data, removes that chunk from png and gives the colour; otherwise
// leaves png as it is. Reads nothing outside png, whatever it holds.
std::optional<PngColourKey> takePngColourKey(QByteArray &png);

// decoded (read from the PNG without the chunk) with every pixel of
// exactly that colour transparent, as 16-bit RGBA.
QImage withColourKey(const QImage &decoded, PngColourKey key);
