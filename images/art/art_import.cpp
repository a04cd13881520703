/*
 * Turns an image file into the 8-bit picture and the 1-bit mask of a treasure. importArtFile runs
 * the steps in order: readArtImage reads the bytes under a size limit and decodes them, artCells
 * brings the image down to 32x32 pixels, and mapArt turns those into palette indices and mask
 * bits. The first step that fails ends the run with its FileProblem. Whether the source had an
 * alpha channel travels between the steps in the image's format alone, and it decides where a mask
 * comes from.
 */
#include "art_import.h"

#include "art_pixel.h"
#include "convert_to_palette.h"
#include "png_colour_key.h"
#include "regular_file_read.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace {

// A treasure's width and height in pixels. It is a multiple of 4, so an 8-bit row of a bitmap
// needs no padding either.
constexpr int Side = 32;
// A 1-bit row of 32 pixels: four bytes, no padding.
constexpr int MaskStride = Side / 8;

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// A refusal about the image itself. The path stays empty because the callers without a file have
// none to give; namingFile adds it for the others.
FileProblem refusal(FileProblem::Reason reason, const QString &value, const QString &problem)
{
    FileProblem refused{FileProblem::Kind::Damaged, QString(), problem};
    refused.reason = reason;
    refused.value = value;
    return refused;
}

// True when every k x k block of image holds one colour (alpha included).
bool blocksAreUniform(const QImage &image, int k)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The top row of the block that y lies in: y - y % k rounds down to a multiple of k, as x
        // - x % k does below. With k = 2, pixel (5, 3) is compared with pixel (4, 2).
        const auto *top = reinterpret_cast<const QRgb *>(image.constScanLine(y - y % k));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != top[x - x % k])
                return false;
        }
    }
    return true;
}

// The decoded image's pixels as 32-bit values: with its alpha when it has
// any, else opaque, so that mapArt can tell the two apart.
QImage asPixels(const QImage &image)
{
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // Both formats hold one 32-bit value per pixel, which the QRgb casts on scan lines in this
    // file rely on. A conversion that finds no memory gives a null image.
    return image.format() == format ? image : image.convertToFormat(format);
}

std::uint32_t tableRgb(const TableColor &c)
{
    // Packed as 0xRRGGBB without the reserved byte, so it compares directly with a pixel masked by
    // 0xFFFFFF.
    return (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
}

void setMaskBit(QByteArray &rows, int x, int y)
{
    // The leftmost pixel is the highest bit. For x = 10, y = 0 the byte is 31 * 4 + 1 = 125 and
    // the bit 0x80 >> 2 = 0x20.
    char &byte = rows[qsizetype(Side - 1 - y) * MaskStride + x / 8]; // bottom row first
    byte = char(byte | (0x80 >> (x % 8)));
}

// A 32x32 1-bit mask, black then white, white where transparent(x, y):
// the bytes Make mask stores.
template<class Transparent>
Bitmap makeMask(Transparent transparent)
{
    // Every bit starts as 0, the black entry, so only the transparent cells have to be set.
    QByteArray rows(qsizetype(MaskStride) * Side, '\0');
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            if (transparent(x, y))
                setMaskBit(rows, x, y);
        }
    }
    return Bitmap::fromParts(
        Side, Side, 1, {TableColor{0, 0, 0, 0}, TableColor{0xFF, 0xFF, 0xFF, 0}}, std::move(rows));
}

FileProblem namingFile(FileProblem problem, const QString &path)
{
    // Only path and form are replaced; kind, reason, value and the problem's text stay as the
    // refusing step set them.
    problem.path = path;
    problem.form = QStringLiteral("\"%1\" is not a usable image: %2");
    return problem;
}

} // namespace

FileResult<QImage> artCells(const QImage &image)
{
    const QSize size = image.size();
    const int w = size.width();
    if (w == Side && size.height() == Side)
        return asPixels(image);
    // Sides below 32, an empty image's 0 among them, fall through to the size refusal. A 96x96
    // image passes with k = 3; a 48x48 one does not, since 48 % 32 is 16.
    if (w > Side && w == size.height() && w % Side == 0) {
        const int k = w / Side;
        const QImage pixels = asPixels(image);
        if (pixels.isNull()) {
            FileProblem problem{FileProblem::Kind::NoMemory, QString(),
                                QStringLiteral("not enough memory for the image")};
            problem.reason = FileProblem::Reason::NoMemory;
            return problem;
        }
        if (!blocksAreUniform(pixels, k))
            return refusal(FileProblem::Reason::ImageNotEnlarged, sizeText(size),
                           QStringLiteral("the image is %1 pixels and not an enlargement of a "
                                          "32x32 picture: its blocks are not each one colour")
                               .arg(sizeText(size)));
        QImage cells(Side, Side, pixels.format());
        for (int y = 0; y < Side; ++y) {
            // All pixels of a block are known to be equal by now, so its top-left one stands for
            // it. With k = 2, cell (3, 1) comes from pixel (6, 2).
            const auto *from = reinterpret_cast<const QRgb *>(pixels.constScanLine(y * k));
            auto *to = reinterpret_cast<QRgb *>(cells.scanLine(y));
            for (int x = 0; x < Side; ++x)
                to[x] = from[x * k];
        }
        return cells;
    }
    return refusal(FileProblem::Reason::ImageSize, sizeText(size),
                   QStringLiteral("the image is %1 pixels; a treasure's picture is 32x32 or an "
                                  "exact enlargement of it")
                       .arg(sizeText(size)));
}

ArtImport mapArt(const QImage &cells, ImageKind kind, const ColorTable &reference)
{
    const QImage pixels = asPixels(cells);
    const bool hasAlpha = pixels.hasAlphaChannel();
    const auto at = [&pixels](int x, int y) {
        return reinterpret_cast<const QRgb *>(pixels.constScanLine(y))[x];
    };
    // Without an alpha channel no cell is transparent, and the top byte of the pixel is not looked
    // at.
    const auto transparent = [&](int x, int y) { return hasAlpha && !isOpaquePixel(at(x, y)); };

    ArtImport art;
    if (kind == ImageKind::Mask) {
        if (hasAlpha) {
            art.mask = makeMask(transparent);
            return art;
        }
        // With no alpha to go by, the colours decide. A grey of 128 sums to 384, above 382, and
        // becomes transparent; a grey of 127 sums to 381 and stays opaque.
        art.mask = makeMask([&](int x, int y) { return isNearerWhite(at(x, y)); });
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                // An RGB32 pixel has 0xFF in its top byte, which must go before the comparison
                // with plain black and white.
                const std::uint32_t rgb = at(x, y) & 0xFFFFFF;
                art.changedCells += rgb != 0 && rgb != 0xFFFFFF ? 1 : 0;
            }
        }
        return art;
    }

    // The saved table has 0 in every reserved byte, as convertToPalette's.
    ColorTable table = reference;
    for (TableColor &c : table)
        c.reserved = 0;
    if (table.empty())
        table.push_back(TableColor{}); // no reference: black alone rather than no table
    // Transparent cells all get this one index, the entry nearest to black, so it is searched once
    // and not for each cell.
    const char black = char(nearestIndex(table, 0x000000));
    QByteArray rows(qsizetype(Side) * Side, '\0');
    for (int y = 0; y < Side; ++y) {
        char *row = rows.data() + qsizetype(Side - 1 - y) * Side; // bottom row first
        for (int x = 0; x < Side; ++x) {
            if (transparent(x, y)) {
                row[x] = black;
                continue;
            }
            const std::uint32_t rgb = at(x, y) & 0xFFFFFF;
            const int index = nearestIndex(table, rgb);
            // The cast keeps the low eight bits, so indices up to 255 survive as their byte; a
            // table of more than 256 entries would not fit.
            row[x] = char(index);
            // Colours are compared, not indices: a cell of 0x102030 that lands on an entry of
            // 0x102031 counts as changed, one that finds its exact colour does not.
            art.changedCells += tableRgb(table[size_t(index)]) != rgb ? 1 : 0;
        }
    }
    // The table and the rows are moved away here, so every lookup in them has to come before.
    art.picture = Bitmap::fromParts(Side, Side, 8, std::move(table), std::move(rows));
    if (hasAlpha)
        art.mask = makeMask(transparent);
    return art;
}

FileResult<QImage> readArtImage(const QString &path)
{
    RegularFileRead read = readRegularFile(path, MaxArtFileBytes);
    if (!read) {
        FileProblem problem = read.problem();
        problem.form = QStringLiteral("Cannot read image file \"%1\": %2");
        return problem;
    }
    // The largest image a reader may allocate: MaxArtSide square at 8 bytes
    // a pixel (16-bit channels), for the formats whose header gives no size.
    constexpr int AllocationLimitMiB = int(qint64(MaxArtSide) * MaxArtSide * 8 / (1024 * 1024));
    // Qt keeps this limit for the whole process, in mebibytes, so a stricter one already set is
    // left alone; 0 means no limit and is replaced. 4096 * 4096 * 8 bytes make 128.
    if (QImageReader::allocationLimit() == 0
        || QImageReader::allocationLimit() > AllocationLimitMiB)
        QImageReader::setAllocationLimit(AllocationLimitMiB);

    // Refers to the content held by read, which therefore has to outlive buffer and reader. The
    // colour key is taken before the decoder gets the bytes.
    QByteArray &bytes = *read;
    const std::optional<PngColourKey> colourKey = takePngColourKey(bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Asked for before the pixels are decoded, so an oversized image is refused early. An unknown
    // size has sides of -1, passes this test and is caught by the one after decoding.
    const QSize size = reader.size();
    if (size.width() > MaxArtSide || size.height() > MaxArtSide)
        return namingFile(refusal(FileProblem::Reason::ImageSize, sizeText(size),
                                  QStringLiteral("the image is %1 pixels, more than %2 on a side")
                                      .arg(sizeText(size))
                                      .arg(MaxArtSide)),
                          path);
    QImage image = reader.read();
    if (image.isNull())
        return namingFile(
            refusal(FileProblem::Reason::ImageUnreadable, reader.errorString(),
                    QStringLiteral("the image cannot be read: %1").arg(reader.errorString())),
            path);
    // A header that gave no size, or another one than the pixels.
    if (image.width() > MaxArtSide || image.height() > MaxArtSide)
        return namingFile(refusal(FileProblem::Reason::ImageSize, sizeText(image.size()),
                                  QStringLiteral("the image is %1 pixels, more than %2 on a side")
                                      .arg(sizeText(image.size()))
                                      .arg(MaxArtSide)),
                          path);
    if (colourKey)
        image = withColourKey(image, *colourKey);
    return image;
}

FileResult<ArtImport> importArtFile(const QString &path, ImageKind kind,
                                    const ColorTable &reference)
{
    FileResult<QImage> image = readArtImage(path);
    if (!image)
        return image.problem();
    // artCells knows no path, so its problems get one here; those of readArtImage name the file
    // already.
    const FileResult<QImage> cells = artCells(*image);
    if (!cells)
        return namingFile(cells.problem(), path);
    ArtImport art = mapArt(*cells, kind, reference);
    // artCells let only squares with a multiple of 32 through, so the division is exact: a 128x128
    // image gives 4.
    art.reducedBy = image->width() / Side;
    return art;
}
