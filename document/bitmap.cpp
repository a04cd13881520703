#include "bitmap.h"

#include "atomic_file.h"
#include "bitmap_header.h"
#include "file_read_limits.h"
#include "regular_file_read.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr int BitFieldsSize = 12; // three u32 masks behind a 40-byte header

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// How much larger than its compressed data a decoded RLE image may be, and
// the decoded size that is always allowed.
constexpr std::int64_t RleMostExpansion = 256;
constexpr std::int64_t RleSmallImageBytes = 64 * 1024;

// Field offsets inside the 40-byte information header.
enum InfoField {
    SizeField = 0,
    WidthField = 4,
    HeightField = 8,
    PlanesField = 12,
    BitCountField = 14,
    CompressionField = 16,
    SizeImageField = 20,
    XPelsField = 24,
    YPelsField = 28,
    ClrUsedField = 32,
    ClrImportantField = 36,
};

std::uint16_t u16At(const unsigned char *p)
{
    return qFromLittleEndian<std::uint16_t>(p);
}

std::uint32_t u32At(const unsigned char *p)
{
    return qFromLittleEndian<std::uint32_t>(p);
}

void putU16(char *p, std::uint16_t v)
{
    qToLittleEndian(v, p);
}

void putU32(char *p, std::uint32_t v)
{
    qToLittleEndian(v, p);
}

std::int64_t strideOf(std::int64_t width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

bool isValidDepth(int bpp)
{
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

QString hex(std::uint32_t v)
{
    return QStringLiteral("0x%1").arg(v, 8, 16, QLatin1Char('0'));
}

// A mask is usable when its set bits form one run and fit the pixel.
QString checkMask(std::uint32_t mask, int bpp)
{
    if (bpp == 16 && (mask >> 16) != 0)
        return QStringLiteral("bit-field mask %1 does not fit 16 bits per pixel").arg(hex(mask));
    if (mask == 0)
        return {};
    std::uint32_t shifted = mask;
    while ((shifted & 1u) == 0)
        shifted >>= 1;
    if ((shifted & (shifted + 1)) != 0)
        return QStringLiteral("bit-field mask %1 is not one run of bits").arg(hex(mask));
    return {};
}

// Extracts one channel through its mask and scales it to 0..255.
std::uint32_t channel(std::uint32_t value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const std::uint32_t max = mask >> shift;
    const std::uint32_t c = (value & mask) >> shift;
    if (max >= 255) {
        int bits = 0;
        while (bits < 32 && (max >> bits) != 0) // a mask may hold all 32 bits
            ++bits;
        return c >> (bits - 8);
    }
    return (c * 255 + max / 2) / max;
}

// Writes one index into a row of 4- or 8-bit pixels.
void putIndex(char *row, int x, int bpp, unsigned index)
{
    if (bpp == 8) {
        row[x] = static_cast<char>(index);
    } else {
        char &b = row[x / 2];
        if (x % 2 == 0)
            b = static_cast<char>((b & 0x0F) | ((index & 0x0F) << 4));
        else
            b = static_cast<char>((b & 0xF0) | (index & 0x0F));
    }
}

// Decodes RLE8 or RLE4 data into zeroed bottom-up rows at out. Every run, absolute run and
// delta is checked against its row and the image before anything is written.
QString decodeRle(const unsigned char *data, std::int64_t size, int width, int height, int bpp,
                  std::int64_t stride, char *out)
{
    const QString name = bpp == 8 ? QStringLiteral("RLE8") : QStringLiteral("RLE4");
    std::int64_t p = 0;
    std::int64_t x = 0;
    std::int64_t y = 0; // counted from the bottom row, as the data runs
    auto rowFromTop = [&](std::int64_t yy) { return height - 1 - yy; };
    for (;;) {
        if (p + 2 > size)
            return QStringLiteral("%1 data ends before its end-of-bitmap mark").arg(name);
        const unsigned count = data[p];
        const unsigned value = data[p + 1];
        p += 2;
        if (count > 0) {
            if (y >= height)
                return QStringLiteral("%1 run leaves the image").arg(name);
            if (x + count > width)
                return QStringLiteral("%1 run leaves row %2").arg(name).arg(rowFromTop(y));
            char *row = out + y * stride;
            for (unsigned i = 0; i < count; ++i) {
                const unsigned index = bpp == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F);
                putIndex(row, static_cast<int>(x + i), bpp, index);
            }
            x += count;
            continue;
        }
        switch (value) {
        case 0: // end of line
            if (y >= height)
                return QStringLiteral("%1 end of line leaves the image").arg(name);
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return {};
        case 2: { // delta
            if (p + 2 > size)
                return QStringLiteral("%1 data ends inside a delta").arg(name);
            const unsigned dx = data[p];
            const unsigned dy = data[p + 1];
            p += 2;
            if (x + dx > width)
                return QStringLiteral("%1 delta leaves row %2").arg(name).arg(rowFromTop(y));
            if (y + dy >= height)
                return QStringLiteral("%1 delta leaves the image").arg(name);
            x += dx;
            y += dy;
            break;
        }
        default: { // absolute run of `value` pixels, padded to 16 bits
            const std::int64_t bytes = bpp == 8 ? value : (value + 1) / 2;
            const std::int64_t padded = (bytes + 1) & ~std::int64_t(1);
            if (p + padded > size)
                return QStringLiteral("%1 data ends inside an absolute run").arg(name);
            if (y >= height)
                return QStringLiteral("%1 run leaves the image").arg(name);
            if (x + value > width)
                return QStringLiteral("%1 run leaves row %2").arg(name).arg(rowFromTop(y));
            char *row = out + y * stride;
            for (unsigned i = 0; i < value; ++i) {
                const unsigned index = bpp == 8
                    ? data[p + i]
                    : (i % 2 == 0 ? data[p + i / 2] >> 4 : data[p + i / 2] & 0x0F);
                putIndex(row, static_cast<int>(x + i), bpp, index);
            }
            x += value;
            p += padded;
            break;
        }
        }
    }
}

// The file header of the saved form.
void putFileHeader(char *o, std::int64_t total, std::int64_t pixelOffset)
{
    o[0] = 'B';
    o[1] = 'M';
    putU32(o + 2, std::uint32_t(total));
    putU32(o + 6, 0);
    putU32(o + 10, std::uint32_t(pixelOffset));
}

// Every fourth byte of a saved colour table is reserved and 0. The table is
// read 64 bytes at a time into eight independent words (bytewise OR needs no
// care for byte order), which compilers turn into a few vector loads; a
// picture's full table is 1 KB, and a pack's reader checks 256 of them.
std::uint64_t wordAt(const unsigned char *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

bool reservedBytesAreZero(const unsigned char *table, std::int64_t entries)
{
    const std::int64_t size = 4 * entries;
    std::uint64_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
    std::int64_t i = 0;
    for (; i + 64 <= size; i += 64) {
        a |= wordAt(table + i);
        b |= wordAt(table + i + 8);
        c |= wordAt(table + i + 16);
        d |= wordAt(table + i + 24);
        e |= wordAt(table + i + 32);
        f |= wordAt(table + i + 40);
        g |= wordAt(table + i + 48);
        h |= wordAt(table + i + 56);
    }
    const std::uint64_t all = a | b | c | d | e | f | g | h;
    unsigned char bytes[8];
    std::memcpy(bytes, &all, sizeof bytes);
    unsigned char reserved = bytes[3] | bytes[7];
    for (; i < size; i += 4)
        reserved |= table[i + 3];
    return reserved == 0;
}

// A raw-data view (QByteArray::fromRawData) has no allocation of its own:
// its bytes belong to the caller and may be gone once the call returns.
bool ownsItsBytes(const QByteArray &bytes)
{
    return const_cast<QByteArray &>(bytes).data_ptr().isMutable();
}

// Why bytes are not a usable bitmap: the reason and the English detail; an
// empty detail for none.
struct Refusal
{
    FileProblem::Reason reason = FileProblem::Reason::Unspecified;
    QString text;

    bool isEmpty() const { return text.isEmpty(); }
};

// What the headers of a bitmap file give: everything decoding needs, and
// the layout of the saved form it decodes to. No defaults: readLayout sets
// every field before any is used, and zeroing them first would cost time
// for each of a pack's bitmaps.
struct Layout
{
    bool core;
    bool topDown;
    bool rle;
    bool bitFields;
    std::uint32_t headerSize;
    std::uint32_t compression;
    std::uint32_t clrUsed;
    std::int64_t width;
    std::int64_t rowsCount;
    int bpp;
    std::uint32_t masks[3];
    std::int64_t tablePos; // the file's colour table
    std::int64_t entries;
    int entrySize;
    std::int64_t pixelOffset;
    std::int64_t stride;
    std::int64_t rowsSize;
    std::int64_t rleSize;
    std::int64_t savedTable;
    std::int64_t savedOffset;
    std::int64_t total; // the size of the saved form
};

// Reads and checks the headers of the bitmap file in the n bytes at d, as
// far as that is possible without decoding pixels; nothing is allocated.
// Returns the reason for a refusal, or an empty one.
Refusal readLayout(const unsigned char *d, std::int64_t n, Layout &layout)
{
    if (n < 2 || d[0] != 'B' || d[1] != 'M')
        return Refusal{FileProblem::Reason::NotBitmap, QStringLiteral("no \"BM\" signature")};
    if (n < FileHeaderSize + 4)
        return Refusal{FileProblem::Reason::BitmapCut,
                       QStringLiteral("file of %1 bytes ends inside its headers").arg(n)};
    const BitmapHeaderFields fields = readBitmapHeaderFields(d, n);
    const std::int64_t pixelOffset = fields.PixelOffset;
    const std::uint32_t headerSize = fields.HeaderSize;
    const bool core = headerSize == 12;
    if (!(core || headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64
          || headerSize == 108 || headerSize == 124))
        return Refusal{FileProblem::Reason::BitmapFormat,
                       QStringLiteral("unsupported information header size %1").arg(headerSize)};
    if (FileHeaderSize + headerSize > n)
        return Refusal{FileProblem::Reason::BitmapCut,
                       QStringLiteral("file of %1 bytes ends inside its %2-byte information header")
                           .arg(n)
                           .arg(headerSize)};

    const unsigned char *h = d + FileHeaderSize;
    std::int64_t width, height;
    int planes, bpp;
    std::uint32_t compression = Rgb, clrUsed = 0;
    if (core) {
        width = u16At(h + 4);
        height = u16At(h + 6);
        planes = u16At(h + 8);
        bpp = u16At(h + 10);
    } else {
        width = fields.Width;
        height = fields.Height;
        planes = fields.Planes;
        bpp = fields.BitsPerPixel;
        compression = fields.Compression;
        clrUsed = fields.ColorsUsed;
    }

    if (planes != 1)
        return Refusal{FileProblem::Reason::BitmapFormat,
                       QStringLiteral("%1 colour planes (must be 1)").arg(planes)};
    if (!isValidDepth(bpp) || (core && (bpp == 16 || bpp == 32)))
        return Refusal{FileProblem::Reason::BitmapFormat,
                       QStringLiteral("unsupported depth of %1 bits per pixel").arg(bpp)};
    switch (compression) {
    case Rgb:
        break;
    case Rle8:
        if (bpp != 8)
            return Refusal{
                FileProblem::Reason::BitmapFormat,
                QStringLiteral("RLE8 compression with %1 bits per pixel (needs 8)").arg(bpp)};
        break;
    case Rle4:
        if (bpp != 4)
            return Refusal{
                FileProblem::Reason::BitmapFormat,
                QStringLiteral("RLE4 compression with %1 bits per pixel (needs 4)").arg(bpp)};
        break;
    case BitFields:
        if (headerSize == 64)
            return Refusal{FileProblem::Reason::BitmapFormat,
                           QStringLiteral("unsupported Huffman compression")};
        if (bpp != 16 && bpp != 32)
            return Refusal{
                FileProblem::Reason::BitmapFormat,
                QStringLiteral("bit-field compression with %1 bits per pixel (needs 16 or 32)")
                    .arg(bpp)};
        break;
    default:
        return Refusal{FileProblem::Reason::BitmapFormat,
                       QStringLiteral("unsupported compression %1").arg(compression)};
    }

    if (width <= 0)
        return Refusal{FileProblem::Reason::BitmapSize,
                       QStringLiteral("width %1 is not positive").arg(width)};
    if (height == 0)
        return Refusal{FileProblem::Reason::BitmapSize, QStringLiteral("height is zero")};
    const bool topDown = height < 0;
    const std::int64_t rowsCount = topDown ? -height : height;
    if (width > Bitmap::MaxSide || rowsCount > Bitmap::MaxSide)
        return Refusal{FileProblem::Reason::BitmapSize,
                       QStringLiteral("size %1 x %2 exceeds the limit of %3 pixels per side")
                           .arg(width)
                           .arg(rowsCount)
                           .arg(Bitmap::MaxSide)};
    const bool rle = compression == Rle8 || compression == Rle4;
    if (topDown && rle)
        return Refusal{FileProblem::Reason::BitmapFormat,
                       QStringLiteral("top-down bitmap with RLE compression")};

    // Bit-field masks: behind a 40-byte header, inside the longer ones.
    std::int64_t pos = FileHeaderSize + headerSize;
    const bool bitFields = compression == BitFields;
    std::uint32_t masks[3] = {0, 0, 0};
    if (bitFields) {
        const unsigned char *m = h + InfoHeaderSize;
        if (headerSize == InfoHeaderSize) {
            if (pos + BitFieldsSize > n)
                return Refusal{FileProblem::Reason::BitmapCut,
                               QStringLiteral("file ends inside the bit-field masks")};
            pos += BitFieldsSize;
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = u32At(m + 4 * i);
            const QString wrong = checkMask(masks[i], bpp);
            if (!wrong.isEmpty())
                return Refusal{FileProblem::Reason::BitmapDamaged, wrong};
        }
        if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]))
            return Refusal{FileProblem::Reason::BitmapDamaged,
                           QStringLiteral("bit-field masks overlap")};
    }

    // Colour table: the colours-used count, or the full table for the
    // indexed depths when it is 0; OS/2 core headers always have the full
    // table with 3-byte entries.
    std::int64_t entries;
    if (core)
        entries = bpp <= 8 ? (1 << bpp) : 0;
    else
        entries = clrUsed != 0 ? std::int64_t(clrUsed) : (bpp <= 8 ? (1 << bpp) : 0);
    if (entries > 256)
        return Refusal{FileProblem::Reason::BitmapDamaged,
                       QStringLiteral("colour table of %1 entries (at most 256)").arg(entries)};
    const int entrySize = core ? 3 : 4;
    const std::int64_t tableEnd = pos + entries * entrySize;
    if (tableEnd > n)
        return Refusal{FileProblem::Reason::BitmapCut,
                       QStringLiteral("colour table of %1 entries runs past the end of the file")
                           .arg(entries)};
    if (pixelOffset < tableEnd)
        return Refusal{
            FileProblem::Reason::BitmapDamaged,
            QStringLiteral("pixel-data offset %1 lies inside the headers or colour table")
                .arg(pixelOffset)};
    if (pixelOffset > n)
        return Refusal{
            FileProblem::Reason::BitmapCut,
            QStringLiteral("pixel-data offset %1 lies beyond the end of the file (%2 bytes)")
                .arg(pixelOffset)
                .arg(n)};

    const std::int64_t stride = strideOf(width, bpp);
    const std::int64_t rowsSize = stride * rowsCount;
    std::int64_t rleSize = n - pixelOffset;
    if (rle) {
        const std::uint32_t sizeImage = u32At(h + SizeImageField);
        if (sizeImage > rleSize)
            return Refusal{
                FileProblem::Reason::BitmapCut,
                QStringLiteral("compressed pixel data of %1 bytes runs past the end of the file")
                    .arg(sizeImage)};
        if (sizeImage != 0)
            rleSize = sizeImage;
        // A run holds at most 255 pixels in two bytes. Rows far larger than
        // the data could fill that way are refused before they are
        // allocated: a few hostile bytes must not cost hundreds of megabytes.
        if (rowsSize > std::max<std::int64_t>(RleSmallImageBytes, rleSize * RleMostExpansion))
            return Refusal{
                FileProblem::Reason::BitmapDamaged,
                QStringLiteral("%1 bytes of compressed pixel data are too few for %2x%3 pixels")
                    .arg(rleSize)
                    .arg(width)
                    .arg(rowsCount)};
    } else if (pixelOffset + rowsSize > n) {
        return Refusal{
            FileProblem::Reason::BitmapCut,
            QStringLiteral("pixel rows need %1 bytes but the file has %2 behind the offset")
                .arg(rowsSize)
                .arg(n - pixelOffset)};
    }

    // The layout of the saved form.
    const std::int64_t savedTable =
        FileHeaderSize + InfoHeaderSize + (bitFields ? BitFieldsSize : 0);
    const std::int64_t savedOffset = savedTable + entries * 4;
    const std::int64_t total = savedOffset + rowsSize;

    layout.core = core;
    layout.topDown = topDown;
    layout.rle = rle;
    layout.bitFields = bitFields;
    layout.headerSize = headerSize;
    layout.compression = compression;
    layout.clrUsed = clrUsed;
    layout.width = width;
    layout.rowsCount = rowsCount;
    layout.bpp = bpp;
    std::copy(masks, masks + 3, layout.masks);
    layout.tablePos = pos;
    layout.entries = entries;
    layout.entrySize = entrySize;
    layout.pixelOffset = pixelOffset;
    layout.stride = stride;
    layout.rowsSize = rowsSize;
    layout.rleSize = rleSize;
    layout.savedTable = savedTable;
    layout.savedOffset = savedOffset;
    layout.total = total;
    return Refusal();
}

// Whether the size bytes at offset lie inside buffer.
bool liesInside(const QByteArray &buffer, qsizetype offset, qsizetype size)
{
    return offset >= 0 && size >= 0 && offset <= buffer.size() && size <= buffer.size() - offset;
}

// Why the size bytes at offset do not lie inside buffer.
Refusal outsideBuffer(const QByteArray &buffer, qsizetype offset, qsizetype size)
{
    return Refusal{FileProblem::Reason::BitmapCut,
                   QStringLiteral("%1 bytes at offset %2 lie outside the %3 bytes given")
                       .arg(size)
                       .arg(offset)
                       .arg(buffer.size())};
}

// readLayout for the size bytes at offset in buffer, which must lie inside it.
Refusal readPart(const QByteArray &buffer, qsizetype offset, qsizetype size, Layout &layout)
{
    if (!liesInside(buffer, offset, size))
        return outsideBuffer(buffer, offset, size);
    return readLayout(reinterpret_cast<const unsigned char *>(buffer.constData()) + offset, size,
                      layout);
}

// Reads the layout of n bytes at d that are already the saved form as it is
// written: 40-byte information header, no compression, rows bottom up, as
// many colours used as the table holds, its reserved bytes 0, the rows
// right behind it and the file as long as its size field says. Such a file
// is told from these fields alone, which spares the full reading for each
// of a pack's bitmaps; false for any other, which readLayout reads (it
// accepts every file this one does, with the same layout).
bool readSavedLayout(const unsigned char *d, std::int64_t n, Layout &layout)
{
    constexpr std::int64_t headersEnd = FileHeaderSize + InfoHeaderSize;
    if (n < headersEnd || d[0] != 'B' || d[1] != 'M' || u32At(d + 2) != n || u32At(d + 6) != 0)
        return false;
    const unsigned char *h = d + FileHeaderSize;
    const std::int64_t width = std::int32_t(u32At(h + WidthField));
    const std::int64_t height = std::int32_t(u32At(h + HeightField));
    const int bpp = u16At(h + BitCountField);
    const std::uint32_t clrUsed = u32At(h + ClrUsedField);
    // Colours used 0 stands for a full table at the indexed depths, which
    // the saved form never writes.
    if (u32At(h + SizeField) != InfoHeaderSize || u16At(h + PlanesField) != 1 || !isValidDepth(bpp)
        || u32At(h + CompressionField) != Rgb || width <= 0 || width > Bitmap::MaxSide
        || height <= 0 || height > Bitmap::MaxSide || clrUsed > 256 || (clrUsed == 0 && bpp <= 8))
        return false;
    const std::int64_t entries = clrUsed;
    const std::int64_t savedOffset = headersEnd + 4 * entries;
    const std::int64_t stride = strideOf(width, bpp);
    const std::int64_t rowsSize = stride * height;
    if (u32At(d + 10) != savedOffset || savedOffset + rowsSize != n
        || !reservedBytesAreZero(d + headersEnd, entries))
        return false;
    layout.core = false;
    layout.topDown = false;
    layout.rle = false;
    layout.bitFields = false;
    layout.headerSize = InfoHeaderSize;
    layout.compression = Rgb;
    layout.clrUsed = clrUsed;
    layout.width = width;
    layout.rowsCount = height;
    layout.bpp = bpp;
    std::fill(layout.masks, layout.masks + 3, 0u);
    layout.tablePos = headersEnd;
    layout.entries = entries;
    layout.entrySize = 4;
    layout.pixelOffset = savedOffset;
    layout.stride = stride;
    layout.rowsSize = rowsSize;
    layout.rleSize = rowsSize;
    layout.savedTable = headersEnd;
    layout.savedOffset = savedOffset;
    layout.total = n;
    return true;
}

} // namespace

namespace {

// Bytes in memory that are not a usable bitmap.
FileProblem damagedBytes(const Refusal &refusal)
{
    FileProblem problem{FileProblem::Kind::Damaged, QString(), refusal.text};
    problem.reason = refusal.reason;
    return problem;
}

} // namespace

FileResult<qint64> Bitmap::savedSizeFromHeaders(const QByteArray &buffer, qsizetype offset,
                                                qsizetype size)
{
    Layout layout;
    const Refusal problem = readPart(buffer, offset, size, layout);
    if (!problem.isEmpty())
        return damagedBytes(problem);
    return qint64(layout.total);
}

FileResult<Bitmap> Bitmap::fromBytes(const QByteArray &bytes)
{
    return fromBytes(bytes, 0, bytes.size());
}

FileResult<Bitmap> Bitmap::fromBytes(const QByteArray &buffer, qsizetype offset, qsizetype size)
{
    return fromBytes(buffer, offset, size, std::function<bool(qint64)>());
}

FileResult<Bitmap> Bitmap::fromBytes(const QByteArray &buffer, qsizetype offset, qsizetype size,
                                     const std::function<bool(qint64 savedSize)> &admit)
{
    auto refuse = [](const Refusal &refusal) -> FileResult<Bitmap> {
        return damagedBytes(refusal);
    };
    const std::int64_t n = size;
    if (!liesInside(buffer, offset, size))
        return refuse(outsideBuffer(buffer, offset, size));
    // Only now is offset known to lie inside the buffer.
    const auto *d = reinterpret_cast<const unsigned char *>(buffer.constData()) + offset;

    // Bytes already in saved form are kept as they are; everything the
    // saved form writes is checked to be there already. The common saved
    // form is known at once; the others, bit fields among them, once read.
    Layout layout;
    bool saved = readSavedLayout(d, n, layout);
    if (!saved) {
        const Refusal headerProblem = readLayout(d, n, layout);
        if (!headerProblem.isEmpty())
            return refuse(headerProblem);
        saved = layout.headerSize == InfoHeaderSize && !layout.rle && !layout.topDown
            && layout.total == n && layout.pixelOffset == layout.savedOffset && u32At(d + 2) == n
            && u32At(d + 6) == 0 && layout.clrUsed == layout.entries
            && reservedBytesAreZero(d + layout.savedTable, layout.entries);
    }
    if (admit && !admit(layout.total)) {
        FileProblem problem{
            FileProblem::Kind::TooLarge, QString(),
            QStringLiteral("its saved form of %1 bytes was not admitted").arg(layout.total)};
        problem.reason = FileProblem::Reason::PackTooLarge;
        return problem;
    }

    auto made = [&](QByteArray savedBytes, qsizetype at) {
        return Bitmap(std::move(savedBytes), at, qsizetype(layout.total), int(layout.width),
                      int(layout.rowsCount), layout.bpp, int(layout.entries), layout.bitFields);
    };

    if (saved) {
        if (ownsItsBytes(buffer))
            return made(buffer, offset);
        return made(QByteArray(reinterpret_cast<const char *>(d), size), 0);
    }

    QByteArray out(layout.total, Qt::Uninitialized);
    char *o = out.data();
    putFileHeader(o, layout.total, layout.savedOffset);

    // The information header as it will be saved.
    char *info = o + FileHeaderSize;
    if (layout.core) {
        std::memset(info, 0, InfoHeaderSize);
        putU32(info + WidthField, std::uint32_t(layout.width));
        putU32(info + HeightField, std::uint32_t(layout.rowsCount));
        putU16(info + PlanesField, 1);
        putU16(info + BitCountField, std::uint16_t(layout.bpp));
        putU32(info + SizeImageField, std::uint32_t(layout.rowsSize));
    } else {
        std::memcpy(info, d + FileHeaderSize, InfoHeaderSize);
        if (layout.rle || layout.topDown) {
            putU32(info + CompressionField, layout.rle ? Rgb : layout.compression);
            putU32(info + HeightField, std::uint32_t(layout.rowsCount));
            putU32(info + SizeImageField, std::uint32_t(layout.rowsSize));
        }
    }
    putU32(info + SizeField, InfoHeaderSize);
    putU32(info + ClrUsedField, std::uint32_t(layout.entries));

    if (layout.bitFields) {
        for (int i = 0; i < 3; ++i)
            putU32(o + FileHeaderSize + InfoHeaderSize + 4 * i, layout.masks[i]);
    }
    for (std::int64_t i = 0; i < layout.entries; ++i) {
        const unsigned char *e = d + layout.tablePos + i * layout.entrySize;
        char *t = o + layout.savedTable + 4 * i;
        t[0] = static_cast<char>(e[0]);
        t[1] = static_cast<char>(e[1]);
        t[2] = static_cast<char>(e[2]);
        t[3] = 0;
    }

    char *rows = o + layout.savedOffset;
    if (layout.rle) {
        std::memset(rows, 0, std::size_t(layout.rowsSize));
        const QString wrong = decodeRle(d + layout.pixelOffset, layout.rleSize, int(layout.width),
                                        int(layout.rowsCount), layout.bpp, layout.stride, rows);
        if (!wrong.isEmpty())
            return refuse(Refusal{FileProblem::Reason::BitmapDamaged, wrong});
    } else if (!layout.topDown) {
        std::memcpy(rows, d + layout.pixelOffset, std::size_t(layout.rowsSize));
    } else {
        for (std::int64_t r = 0; r < layout.rowsCount; ++r)
            std::memcpy(rows + r * layout.stride,
                        d + layout.pixelOffset + (layout.rowsCount - 1 - r) * layout.stride,
                        static_cast<std::size_t>(layout.stride));
    }
    return made(std::move(out), 0);
}

FileResult<QByteArray> Bitmap::readFile(const QString &path)
{
    RegularFileRead file = readRegularFile(path, MaxBitmapFileBytes);
    if (!file) {
        FileProblem problem = file.problem();
        problem.form = QStringLiteral("Cannot read bitmap file \"%1\": %2");
        return problem;
    }
    return std::move(*file);
}

FileResult<Bitmap> Bitmap::fromFileBytes(const QString &path, const QByteArray &bytes)
{
    FileResult<Bitmap> bmp = fromBytes(bytes);
    if (!bmp) {
        FileProblem problem = bmp.problem();
        problem.path = path;
        problem.form = QStringLiteral("\"%1\" is not a usable bitmap: %2");
        return problem;
    }
    return bmp;
}

QByteArray Bitmap::toBytes() const
{
    const qsizetype size = savedSize();
    if (m_offset == 0 && m_bytes.size() == size)
        return m_bytes;
    return QByteArray(m_bytes.constData() + m_offset, size);
}

FileResult<void> Bitmap::saveToFile(const QString &path) const
{
    const QString form = QStringLiteral("Cannot write bitmap file \"%1\": %2");
    if (isNull())
        return FileProblem{FileProblem::Kind::CannotOpen, path,
                           QStringLiteral("the bitmap is empty"), form};
    const FileResult<void> written = writeFileAtomically(path, savedForm());
    if (!written) {
        FileProblem problem = written.problem();
        problem.form = form;
        return problem;
    }
    return {};
}

Bitmap::Bitmap(QByteArray bytes, qsizetype offset, qsizetype savedSize, int width, int height,
               int bitsPerPixel, int tableEntries, bool bitFields)
    : m_bytes(std::move(bytes))
    , m_offset(offset)
    , m_width(width)
    , m_height(height)
    , m_bitsPerPixel(bitsPerPixel)
    , m_tableEntries(tableEntries)
    , m_bitFields(bitFields)
    , m_savedSize(savedSize)
{
}

qsizetype Bitmap::stride() const
{
    return qsizetype(strideOf(m_width, m_bitsPerPixel));
}

qsizetype Bitmap::tableOffset() const
{
    return FileHeaderSize + InfoHeaderSize + (m_bitFields ? BitFieldsSize : 0);
}

qsizetype Bitmap::rowsOffset() const
{
    return tableOffset() + 4 * qsizetype(m_tableEntries);
}

std::int32_t Bitmap::xPelsPerMeter() const
{
    return isNull() ? 0 : std::int32_t(u32At(bytesAt(FileHeaderSize) + XPelsField));
}

std::int32_t Bitmap::yPelsPerMeter() const
{
    return isNull() ? 0 : std::int32_t(u32At(bytesAt(FileHeaderSize) + YPelsField));
}

ColorTable Bitmap::colorTable() const
{
    if (m_tableEntries == 0)
        return {};
    ColorTable table(static_cast<std::size_t>(m_tableEntries));
    const unsigned char *t = bytesAt(tableOffset());
    for (TableColor &c : table) {
        c = TableColor{t[0], t[1], t[2], 0};
        t += 4;
    }
    return table;
}

std::uint32_t Bitmap::pixelIndex(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const unsigned char *row = bytesAt(rowsOffset() + (m_height - 1 - y) * stride());
    switch (m_bitsPerPixel) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1u;
    case 4:
        return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0Fu;
    case 8:
        return row[x];
    case 16:
        return u16At(row + 2 * x);
    case 24: {
        const unsigned char *p = row + 3 * std::int64_t(x);
        return p[0] | (p[1] << 8) | (std::uint32_t(p[2]) << 16);
    }
    default:
        return u32At(row + 4 * std::int64_t(x));
    }
}

std::uint32_t Bitmap::pixelRgb(int x, int y) const
{
    const std::uint32_t v = pixelIndex(x, y);
    if (m_bitsPerPixel <= 8) {
        if (v >= std::uint32_t(m_tableEntries))
            return 0xFF000000u;
        const unsigned char *c = bytesAt(tableOffset() + 4 * qsizetype(v));
        return 0xFF000000u | (std::uint32_t(c[2]) << 16) | (std::uint32_t(c[1]) << 8) | c[0];
    }
    if (m_bitsPerPixel == 24)
        return 0xFF000000u | v;
    std::uint32_t r, g, b;
    if (m_bitFields) {
        const unsigned char *m = bytesAt(FileHeaderSize + InfoHeaderSize);
        r = u32At(m);
        g = u32At(m + 4);
        b = u32At(m + 8);
    } else if (m_bitsPerPixel == 16) {
        r = 0x7C00;
        g = 0x03E0;
        b = 0x001F;
    } else {
        r = 0xFF0000;
        g = 0x00FF00;
        b = 0x0000FF;
    }
    return 0xFF000000u | (channel(v, r) << 16) | (channel(v, g) << 8) | channel(v, b);
}

void Bitmap::rgbInto(std::uint32_t *out, qsizetype outStride, int columns, int rows) const
{
    columns = std::min(columns, m_width);
    rows = std::min(rows, m_height);
    if (columns <= 0 || rows <= 0)
        return;
    if (m_bitsPerPixel > 8 && m_bitsPerPixel != 24) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                out[y * outStride + x] = pixelRgb(x, y);
        return;
    }
    // Every index the depth can hold; one beyond the table shows as black.
    std::uint32_t colours[256];
    const int indices = m_bitsPerPixel <= 8 ? 1 << m_bitsPerPixel : 0;
    const unsigned char *table = bytesAt(tableOffset());
    for (int i = 0; i < indices; ++i) {
        const unsigned char *c = table + 4 * i;
        colours[i] = i < m_tableEntries
            ? 0xFF000000u | (std::uint32_t(c[2]) << 16) | (std::uint32_t(c[1]) << 8) | c[0]
            : 0xFF000000u;
    }
    // One loop for each depth: the depth is not asked again at every pixel.
    const unsigned char *bottom = bytesAt(rowsOffset());
    const qsizetype rowBytes = stride();
    for (int y = 0; y < rows; ++y) {
        const unsigned char *row = bottom + (m_height - 1 - y) * rowBytes;
        std::uint32_t *line = out + y * outStride;
        switch (m_bitsPerPixel) {
        case 1:
            for (int x = 0; x < columns; ++x)
                line[x] = colours[(row[x / 8] >> (7 - x % 8)) & 1u];
            break;
        case 4:
            for (int x = 0; x < columns; ++x)
                line[x] = colours[x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0Fu];
            break;
        case 8:
            for (int x = 0; x < columns; ++x)
                line[x] = colours[row[x]];
            break;
        default: // 24
            for (int x = 0; x < columns; ++x) {
                const unsigned char *p = row + 3 * std::int64_t(x);
                line[x] = 0xFF000000u | p[0] | (p[1] << 8) | (std::uint32_t(p[2]) << 16);
            }
        }
    }
}

void Bitmap::setPixelIndex(int x, int y, std::uint32_t index)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    // A bitmap that shares a larger array takes its own bytes before it
    // changes; data() copies bytes shared with other bitmaps.
    if (m_offset != 0 || m_bytes.size() != savedSize()) {
        m_bytes = toBytes();
        m_offset = 0;
    }
    char *row = m_bytes.data() + rowsOffset() + (m_height - 1 - y) * stride();
    switch (m_bitsPerPixel) {
    case 1: {
        const char bit = static_cast<char>(0x80 >> (x % 8));
        row[x / 8] = static_cast<char>((index & 1u) ? (row[x / 8] | bit) : (row[x / 8] & ~bit));
        break;
    }
    case 4:
    case 8:
        putIndex(row, x, m_bitsPerPixel, index);
        break;
    case 16:
        putU16(row + 2 * x, std::uint16_t(index));
        break;
    case 24:
        for (int i = 0; i < 3; ++i)
            row[3 * std::int64_t(x) + i] = static_cast<char>((index >> (8 * i)) & 0xFF);
        break;
    default:
        putU32(row + 4 * std::int64_t(x), index);
        break;
    }
}

Bitmap Bitmap::mask(std::uint32_t transparentRgb) const
{
    if (isNull())
        return {};
    const std::int64_t stride = strideOf(m_width, 1);
    QByteArray rows(stride * m_height, '\0');
    char *out = rows.data();
    const std::uint32_t key = transparentRgb & 0xFFFFFFu;
    for (int y = 0; y < m_height; ++y) {
        char *row = out + (m_height - 1 - y) * stride;
        for (int x = 0; x < m_width; ++x) {
            if ((pixelRgb(x, y) & 0xFFFFFFu) == key)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
    }
    // The mask keeps this bitmap's resolution.
    return fromParts(m_width, m_height, 1,
                     {TableColor{0, 0, 0, 0}, TableColor{0xFF, 0xFF, 0xFF, 0}}, std::move(rows),
                     xPelsPerMeter(), yPelsPerMeter());
}

Bitmap Bitmap::fromParts(int width, int height, int bitsPerPixel, ColorTable colorTable,
                         QByteArray rows, std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter)
{
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        throw std::runtime_error("Bitmap::fromParts: size out of range");
    if (!isValidDepth(bitsPerPixel))
        throw std::runtime_error("Bitmap::fromParts: unsupported depth");
    if (colorTable.size() > 256)
        throw std::runtime_error("Bitmap::fromParts: colour table of more than 256 entries");
    // An empty table would save as colours used 0, which means a full table.
    if (bitsPerPixel <= 8 && colorTable.empty())
        throw std::runtime_error("Bitmap::fromParts: an indexed bitmap needs a colour table");
    const std::int64_t rowsSize = strideOf(width, bitsPerPixel) * height;
    if (rows.size() != rowsSize)
        throw std::runtime_error("Bitmap::fromParts: pixel rows of the wrong size");

    const qsizetype offset = FileHeaderSize + InfoHeaderSize + 4 * qsizetype(colorTable.size());
    const qsizetype total = offset + rows.size();
    QByteArray out(total, Qt::Uninitialized);
    char *o = out.data();
    putFileHeader(o, total, offset);
    char *info = o + FileHeaderSize;
    std::memset(info, 0, InfoHeaderSize);
    putU32(info + SizeField, InfoHeaderSize);
    putU32(info + WidthField, std::uint32_t(width));
    putU32(info + HeightField, std::uint32_t(height));
    putU16(info + PlanesField, 1);
    putU16(info + BitCountField, std::uint16_t(bitsPerPixel));
    putU32(info + SizeImageField, std::uint32_t(rowsSize));
    putU32(info + XPelsField, std::uint32_t(xPelsPerMeter));
    putU32(info + YPelsField, std::uint32_t(yPelsPerMeter));
    putU32(info + ClrUsedField, std::uint32_t(colorTable.size()));
    char *t = info + InfoHeaderSize;
    for (const TableColor &c : colorTable) {
        t[0] = static_cast<char>(c.blue);
        t[1] = static_cast<char>(c.green);
        t[2] = static_cast<char>(c.red);
        t[3] = 0; // the saved table always has 0 there
        t += 4;
    }
    std::memcpy(o + offset, rows.constData(), std::size_t(rows.size()));

    return Bitmap(std::move(out), 0, total, width, height, bitsPerPixel, int(colorTable.size()),
                  false);
}

bool Bitmap::operator==(const Bitmap &o) const
{
    // Everything a bitmap holds is in its saved form.
    return savedForm() == o.savedForm();
}
