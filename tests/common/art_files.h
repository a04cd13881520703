#pragma once

#include "default_images.h"
#include "pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// Images of other formats than the bitmap the rules take, made in memory
// as a paint program would save them.

// The colour of a reference palette entry (pictures.h names some).
inline QRgb referenceRgb(int index)
{
    const TableColor colour = defaultPalette()[std::size_t(index)];
    return qRgb(colour.red, colour.green, colour.blue);
}

// 32x32 cells, each scale pixels square: the left half Red, the right half
// Blue, and with alpha the lower half transparent (alpha 0).
inline QImage twoColourImage(bool alpha, int scale = 1)
{
    QImage image(32 * scale, 32 * scale, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = referenceRgb(x / scale < 16 ? Red : Blue);
            image.setPixel(x, y, alpha && y / scale >= 16 ? qRgba(0, 0, 0, 0) : colour);
        }
    return image;
}

// The image in a file format Qt writes ("PNG", "BMP", "GIF"...).
inline QByteArray encodedImage(const QImage &image, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        qFatal("cannot encode an image as %s", format);
    return bytes;
}
