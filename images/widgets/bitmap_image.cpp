/*
 * Copies a bitmap pixel by pixel into an RGB32 image, cut to the limit's top-left part when a
 * valid one is given.
 */
#include "bitmap_image.h"

#include <algorithm>

QImage bitmapToImage(const Bitmap &bitmap, QSize limit)
{
    if (bitmap.isNull())
        return QImage();
    int width = bitmap.width();
    int height = bitmap.height();
    // A default QSize is -1 by -1, so not valid: the whole bitmap is converted.
    if (limit.isValid()) {
        width = std::min(width, limit.width());
        height = std::min(height, limit.height());
    }
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image; // no memory for it: shows as nothing
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = bitmap.pixelRgb(x, y);
    }
    return image;
}
