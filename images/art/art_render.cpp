#include "art_render.h"

#include "art_pixel.h"
#include "atomic_file.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

// An image of the bitmap's size with pixel(x, y) in each cell.
template<class Pixel>
QImage render(const Bitmap &bitmap, QImage::Format format, Pixel pixel)
{
    if (bitmap.isNull())
        return QImage();
    QImage image(bitmap.width(), bitmap.height(), format);
    if (image.isNull())
        return image; // no memory for it
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = pixel(x, y);
    }
    return image;
}

} // namespace

QImage pictureImage(const Bitmap &picture)
{
    return render(picture, QImage::Format_RGB32,
                  [&picture](int x, int y) { return QRgb(picture.pixelRgb(x, y)); });
}

QImage maskImage(const Bitmap &mask)
{
    return render(mask, QImage::Format_RGB32, [&mask](int x, int y) {
        return isNearerWhite(mask.pixelRgb(x, y)) ? QRgb(0xFFFFFFFF) : QRgb(0xFF000000);
    });
}

QImage gameImage(const Bitmap &picture, const Bitmap &mask)
{
    return render(picture, QImage::Format_ARGB32,
                  [&](int x, int y) { return gamePixel(picture, mask, x, y); });
}

FileResult<QByteArray> encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        FileProblem problem{FileProblem::Kind::CannotOpen, QString(),
                            QStringLiteral("cannot encode the image as PNG: ")
                                + writer.errorString()};
        problem.reason = FileProblem::Reason::CannotWrite;
        return problem;
    }
    return bytes;
}

FileResult<void> writePng(const QString &path, const QImage &image)
{
    const QString form = QStringLiteral("Cannot write image file \"%1\": %2");
    FileResult<QByteArray> bytes = encodePng(image);
    if (!bytes) {
        FileProblem problem = bytes.problem();
        problem.path = path;
        problem.form = form;
        return problem;
    }
    FileResult<void> written = writeFileAtomically(path, *bytes);
    if (!written) {
        FileProblem problem = written.problem();
        problem.form = form;
        return problem;
    }
    return {};
}
