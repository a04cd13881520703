/*
 * Draws treasure bitmaps as 32-bit pixels and turns images into PNG files. pictureImage, maskImage
 * and gameImage each hand render a function that fills the image it has allocated. drawGamePixels
 * combines picture and mask for gameImage, and through its stride it can also draw into part of a
 * larger image. encodePng works in memory, and writePng goes on to the file only once the encoding
 * has succeeded.
 */
#include "art_render.h"

#include "art_pixel.h"
#include "atomic_file.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// An image of the bitmap's size in format, its pixels drawn by draw(out,
// stride, width, height); null for a null bitmap or without memory.
template<class Draw>
QImage render(const Bitmap &bitmap, QImage::Format format, Draw draw)
{
    if (bitmap.isNull())
        return QImage();
    QImage image(bitmap.width(), bitmap.height(), format);
    if (image.isNull())
        return image; // no memory for it
    // bytesPerLine counts bytes while draw counts its stride in pixels, hence the division by 4;
    // format has to be a 32-bit one.
    draw(reinterpret_cast<std::uint32_t *>(image.bits()), image.bytesPerLine() / 4, image.width(),
         image.height());
    return image;
}

} // namespace

void drawGamePixels(const Bitmap &picture, const Bitmap &mask, std::uint32_t *out, qsizetype stride,
                    int columns, int rows)
{
    // Cut to the picture, so pixels of out beyond it are left as they were; a caller that wants
    // them transparent has to clear them first.
    columns = std::min(columns, picture.width());
    rows = std::min(rows, picture.height());
    picture.rgbInto(out, stride, columns, rows);
    // The mask may be smaller than the picture; cells it does not reach keep the picture's colour.
    const int maskColumns = std::min(columns, mask.width());
    const int maskRows = std::min(rows, mask.height());
    if (maskColumns <= 0 || maskRows <= 0)
        return;
    // A treasure's mask fits on the stack; only a larger one takes the heap.
    std::array<std::uint32_t, 32 * 32> small;
    std::vector<std::uint32_t> large;
    const size_t count = size_t(maskColumns) * size_t(maskRows);
    if (count > small.size())
        large.resize(count);
    // A 32x32 mask has 1024 cells and just fits small; a 33x32 one has 1056 and uses large.
    std::uint32_t *const cells = count > small.size() ? large.data() : small.data();
    mask.rgbInto(cells, maskColumns, maskColumns, maskRows);
    for (int y = 0; y < maskRows; ++y) {
        std::uint32_t *line = out + y * stride;
        const std::uint32_t *maskLine = cells + size_t(y) * size_t(maskColumns);
        for (int x = 0; x < maskColumns; ++x)
            line[x] = isNearerWhite(maskLine[x]) ? 0 : line[x];
    }
}

QImage pictureImage(const Bitmap &picture)
{
    return render(picture, QImage::Format_RGB32,
                  [&picture](std::uint32_t *out, qsizetype stride, int width, int height) {
                      picture.rgbInto(out, stride, width, height);
                  });
}

QImage maskImage(const Bitmap &mask)
{
    return render(mask, QImage::Format_RGB32,
                  [&mask](std::uint32_t *out, qsizetype stride, int width, int height) {
                      mask.rgbInto(out, stride, width, height);
                      for (int y = 0; y < height; ++y) {
                          std::uint32_t *line = out + y * stride;
                          // The mask's table need not hold pure black and white, so each drawn
                          // colour is replaced in place by the nearer of the two.
                          for (int x = 0; x < width; ++x)
                              line[x] = isNearerWhite(line[x]) ? 0xFFFFFFFFu : 0xFF000000u;
                      }
                  });
}

QImage gameImage(const Bitmap &picture, const Bitmap &mask)
{
    return render(picture, QImage::Format_ARGB32,
                  [&](std::uint32_t *out, qsizetype stride, int width, int height) {
                      drawGamePixels(picture, mask, out, stride, width, height);
                  });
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
        // The encoder's problem carries no path, so both path and form are set here; a problem
        // from the writing below gets only the form.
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
