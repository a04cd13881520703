#include "document/bitmap.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>
#include <stdexcept>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr int BitFieldsSize = 12; // three u32 masks behind a 40-byte header

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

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
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t u32At(const unsigned char *p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void putU16(char *p, std::uint16_t v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

void putU32(char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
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
        while ((max >> bits) != 0)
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

// Decodes RLE8 or RLE4 data into bottom-up rows. Every run, absolute run and
// delta is checked against its row and the image before anything is written.
QString decodeRle(const unsigned char *data, std::int64_t size, int width, int height, int bpp,
                  std::int64_t stride, QByteArray &rows)
{
    const QString name = bpp == 8 ? QStringLiteral("RLE8") : QStringLiteral("RLE4");
    char *out = rows.data();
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
                const unsigned index = bpp == 8 ? data[p + i]
                                                : (i % 2 == 0 ? data[p + i / 2] >> 4
                                                              : data[p + i / 2] & 0x0F);
                putIndex(row, static_cast<int>(x + i), bpp, index);
            }
            x += value;
            p += padded;
            break;
        }
        }
    }
}

} // namespace

std::optional<Bitmap> Bitmap::fromBytes(const QByteArray &bytes, QString *error)
{
    auto refuse = [error](const QString &reason) -> std::optional<Bitmap> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const auto *d = reinterpret_cast<const unsigned char *>(bytes.constData());
    const std::int64_t n = bytes.size();

    if (n < 2 || d[0] != 'B' || d[1] != 'M')
        return refuse(QStringLiteral("no \"BM\" signature"));
    if (n < FileHeaderSize + 4)
        return refuse(QStringLiteral("file of %1 bytes ends inside its headers").arg(n));
    const std::int64_t pixelOffset = u32At(d + 10);
    const std::uint32_t headerSize = u32At(d + 14);
    const bool core = headerSize == 12;
    if (!(core || headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64
          || headerSize == 108 || headerSize == 124))
        return refuse(QStringLiteral("unsupported information header size %1").arg(headerSize));
    if (FileHeaderSize + headerSize > n)
        return refuse(QStringLiteral("file of %1 bytes ends inside its %2-byte information header")
                          .arg(n)
                          .arg(headerSize));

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
        width = static_cast<std::int32_t>(u32At(h + WidthField));
        height = static_cast<std::int32_t>(u32At(h + HeightField));
        planes = u16At(h + PlanesField);
        bpp = u16At(h + BitCountField);
        compression = u32At(h + CompressionField);
        clrUsed = u32At(h + ClrUsedField);
    }

    if (planes != 1)
        return refuse(QStringLiteral("%1 colour planes (must be 1)").arg(planes));
    if (!isValidDepth(bpp) || (core && (bpp == 16 || bpp == 32)))
        return refuse(QStringLiteral("unsupported depth of %1 bits per pixel").arg(bpp));
    switch (compression) {
    case Rgb:
        break;
    case Rle8:
        if (bpp != 8)
            return refuse(QStringLiteral("RLE8 compression with %1 bits per pixel (needs 8)").arg(bpp));
        break;
    case Rle4:
        if (bpp != 4)
            return refuse(QStringLiteral("RLE4 compression with %1 bits per pixel (needs 4)").arg(bpp));
        break;
    case BitFields:
        if (headerSize == 64)
            return refuse(QStringLiteral("unsupported Huffman compression"));
        if (bpp != 16 && bpp != 32)
            return refuse(QStringLiteral("bit-field compression with %1 bits per pixel (needs 16 or 32)")
                              .arg(bpp));
        break;
    default:
        return refuse(QStringLiteral("unsupported compression %1").arg(compression));
    }

    if (width <= 0)
        return refuse(QStringLiteral("width %1 is not positive").arg(width));
    if (height == 0)
        return refuse(QStringLiteral("height is zero"));
    const bool topDown = height < 0;
    const std::int64_t rowsCount = topDown ? -height : height;
    if (width > MaxSide || rowsCount > MaxSide)
        return refuse(QStringLiteral("size %1 x %2 exceeds the limit of %3 pixels per side")
                          .arg(width)
                          .arg(rowsCount)
                          .arg(MaxSide));
    const bool rle = compression == Rle8 || compression == Rle4;
    if (topDown && rle)
        return refuse(QStringLiteral("top-down bitmap with RLE compression"));

    // Bit-field masks: behind a 40-byte header, inside the longer ones.
    std::int64_t pos = FileHeaderSize + headerSize;
    std::vector<std::uint32_t> masks;
    if (compression == BitFields) {
        const unsigned char *m = h + InfoHeaderSize;
        if (headerSize == InfoHeaderSize) {
            if (pos + BitFieldsSize > n)
                return refuse(QStringLiteral("file ends inside the bit-field masks"));
            pos += BitFieldsSize;
        }
        masks = {u32At(m), u32At(m + 4), u32At(m + 8)};
        for (std::uint32_t mask : masks) {
            const QString wrong = checkMask(mask, bpp);
            if (!wrong.isEmpty())
                return refuse(wrong);
        }
        if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]))
            return refuse(QStringLiteral("bit-field masks overlap"));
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
        return refuse(QStringLiteral("colour table of %1 entries (at most 256)").arg(entries));
    const int entrySize = core ? 3 : 4;
    const std::int64_t tableEnd = pos + entries * entrySize;
    if (tableEnd > n)
        return refuse(QStringLiteral("colour table of %1 entries runs past the end of the file").arg(entries));
    if (pixelOffset < tableEnd)
        return refuse(QStringLiteral("pixel-data offset %1 lies inside the headers or colour table")
                          .arg(pixelOffset));
    if (pixelOffset > n)
        return refuse(QStringLiteral("pixel-data offset %1 lies beyond the end of the file (%2 bytes)")
                          .arg(pixelOffset)
                          .arg(n));

    Bitmap bmp;
    bmp.m_colorTable.resize(static_cast<std::size_t>(entries));
    for (std::int64_t i = 0; i < entries; ++i) {
        const unsigned char *e = d + pos + i * entrySize;
        bmp.m_colorTable[static_cast<std::size_t>(i)] = Color{e[0], e[1], e[2], 0};
    }

    const std::int64_t stride = strideOf(width, bpp);
    const std::int64_t rowsSize = stride * rowsCount;
    if (rle) {
        std::int64_t dataSize = n - pixelOffset;
        const std::uint32_t sizeImage = u32At(h + SizeImageField);
        if (sizeImage > dataSize)
            return refuse(QStringLiteral("compressed pixel data of %1 bytes runs past the end of the file")
                              .arg(sizeImage));
        if (sizeImage != 0)
            dataSize = sizeImage;
        bmp.m_rows = QByteArray(rowsSize, '\0');
        const QString wrong = decodeRle(d + pixelOffset, dataSize, int(width), int(rowsCount), bpp,
                                        stride, bmp.m_rows);
        if (!wrong.isEmpty())
            return refuse(wrong);
    } else {
        if (pixelOffset + rowsSize > n)
            return refuse(QStringLiteral("pixel rows need %1 bytes but the file has %2 behind the offset")
                              .arg(rowsSize)
                              .arg(n - pixelOffset));
        if (!topDown) {
            bmp.m_rows = bytes.mid(pixelOffset, rowsSize);
        } else {
            bmp.m_rows = QByteArray(rowsSize, Qt::Uninitialized);
            char *out = bmp.m_rows.data();
            for (std::int64_t r = 0; r < rowsCount; ++r)
                std::memcpy(out + r * stride, d + pixelOffset + (rowsCount - 1 - r) * stride,
                            static_cast<std::size_t>(stride));
        }
    }

    // The information header as it will be saved.
    if (core) {
        bmp.m_infoHeader = QByteArray(InfoHeaderSize, '\0');
        char *o = bmp.m_infoHeader.data();
        putU32(o + WidthField, std::uint32_t(width));
        putU32(o + HeightField, std::uint32_t(rowsCount));
        putU16(o + PlanesField, 1);
        putU16(o + BitCountField, std::uint16_t(bpp));
        putU32(o + SizeImageField, std::uint32_t(rowsSize));
    } else {
        bmp.m_infoHeader = bytes.mid(FileHeaderSize, InfoHeaderSize);
        char *o = bmp.m_infoHeader.data();
        if (rle || topDown) {
            putU32(o + CompressionField, rle ? Rgb : compression);
            putU32(o + HeightField, std::uint32_t(rowsCount));
            putU32(o + SizeImageField, std::uint32_t(rowsSize));
        }
    }
    char *o = bmp.m_infoHeader.data();
    putU32(o + SizeField, InfoHeaderSize);
    putU32(o + ClrUsedField, std::uint32_t(entries));

    bmp.m_width = int(width);
    bmp.m_height = int(rowsCount);
    bmp.m_bitsPerPixel = bpp;
    bmp.m_bitFields = std::move(masks);
    return bmp;
}

std::optional<Bitmap> Bitmap::fromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open bitmap file \"%1\": %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read bitmap file \"%1\": %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString reason;
    std::optional<Bitmap> bmp = fromBytes(bytes, &reason);
    if (!bmp && error)
        *error = QStringLiteral("\"%1\" is not a usable bitmap: %2").arg(path, reason);
    return bmp;
}

// The saved form. Bit-field bitmaps keep compression 3 and carry their three
// masks right behind the 40-byte header, where a reader of a 40-byte header
// expects them; the pixel offset counts those 12 bytes.
QByteArray Bitmap::toBytes() const
{
    if (isNull())
        return {};
    const qsizetype masksSize = m_bitFields.empty() ? 0 : BitFieldsSize;
    const qsizetype tableSize = qsizetype(m_colorTable.size()) * 4;
    const qsizetype offset = FileHeaderSize + InfoHeaderSize + masksSize + tableSize;
    const qsizetype total = offset + m_rows.size();

    QByteArray out(total, Qt::Uninitialized);
    char *o = out.data();
    o[0] = 'B';
    o[1] = 'M';
    putU32(o + 2, std::uint32_t(total));
    putU32(o + 6, 0);
    putU32(o + 10, std::uint32_t(offset));
    o += FileHeaderSize;
    std::memcpy(o, m_infoHeader.constData(), InfoHeaderSize);
    o += InfoHeaderSize;
    for (std::uint32_t mask : m_bitFields) {
        putU32(o, mask);
        o += 4;
    }
    for (const Color &c : m_colorTable) {
        o[0] = static_cast<char>(c.blue);
        o[1] = static_cast<char>(c.green);
        o[2] = static_cast<char>(c.red);
        o[3] = 0;
        o += 4;
    }
    std::memcpy(o, m_rows.constData(), static_cast<std::size_t>(m_rows.size()));
    return out;
}

bool Bitmap::saveToFile(const QString &path, QString *error) const
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Cannot write bitmap file \"%1\": %2").arg(path, why);
        return false;
    };
    if (isNull())
        return fail(QStringLiteral("the bitmap is empty"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size())
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

std::uint32_t Bitmap::pixelIndex(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const std::int64_t stride = strideOf(m_width, m_bitsPerPixel);
    const auto *row = reinterpret_cast<const unsigned char *>(m_rows.constData())
        + (m_height - 1 - y) * stride;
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
        if (v >= m_colorTable.size())
            return 0xFF000000u;
        const Color &c = m_colorTable[v];
        return 0xFF000000u | (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
    }
    if (m_bitsPerPixel == 24)
        return 0xFF000000u | v;
    std::uint32_t r, g, b;
    if (!m_bitFields.empty()) {
        r = m_bitFields[0];
        g = m_bitFields[1];
        b = m_bitFields[2];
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

void Bitmap::setPixelIndex(int x, int y, std::uint32_t index)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const std::int64_t stride = strideOf(m_width, m_bitsPerPixel);
    char *row = m_rows.data() + (m_height - 1 - y) * stride;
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
    const auto *h = reinterpret_cast<const unsigned char *>(m_infoHeader.constData());
    return fromParts(m_width, m_height, 1, {Color{0, 0, 0, 0}, Color{0xFF, 0xFF, 0xFF, 0}},
                     std::move(rows), std::int32_t(u32At(h + XPelsField)),
                     std::int32_t(u32At(h + YPelsField)));
}

Bitmap Bitmap::fromParts(int width, int height, int bitsPerPixel, std::vector<Color> colorTable,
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

    Bitmap bmp;
    bmp.m_infoHeader = QByteArray(InfoHeaderSize, '\0');
    char *o = bmp.m_infoHeader.data();
    putU32(o + SizeField, InfoHeaderSize);
    putU32(o + WidthField, std::uint32_t(width));
    putU32(o + HeightField, std::uint32_t(height));
    putU16(o + PlanesField, 1);
    putU16(o + BitCountField, std::uint16_t(bitsPerPixel));
    putU32(o + SizeImageField, std::uint32_t(rowsSize));
    putU32(o + XPelsField, std::uint32_t(xPelsPerMeter));
    putU32(o + YPelsField, std::uint32_t(yPelsPerMeter));
    putU32(o + ClrUsedField, std::uint32_t(colorTable.size()));
    for (Color &c : colorTable)
        c.reserved = 0; // the saved table always has 0 there
    bmp.m_colorTable = std::move(colorTable);
    bmp.m_rows = std::move(rows);
    bmp.m_width = width;
    bmp.m_height = height;
    bmp.m_bitsPerPixel = bitsPerPixel;
    return bmp;
}

bool Bitmap::operator==(const Bitmap &o) const
{
    return m_infoHeader == o.m_infoHeader && m_colorTable == o.m_colorTable && m_rows == o.m_rows
        && m_bitFields == o.m_bitFields;
}
