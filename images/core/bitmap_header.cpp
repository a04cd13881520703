/*
 * Picks the judged fields out of raw bitmap bytes in two steps: first the fields at fixed offsets,
 * then the colour table, whose place depends on the header size just read. Reading from a path
 * only adds loading the bytes before the same parsing.
 */
#include "bitmap_header.h"

#include "bitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// Little-endian unsigned value of `width` bytes at offset; missing bytes are 0.
std::uint32_t readLittleEndian(const QByteArray &bytes, int offset, int width)
{
    std::uint32_t value = 0;
    // Goes from the highest byte down, so each earlier byte ends up lower: 20 01 in hexadecimal
    // gives 0x0120, or 288.
    for (int i = width - 1; i >= 0; --i) {
        const qsizetype at = qsizetype(offset) + i;
        const std::uint8_t byte = at < bytes.size() ? std::uint8_t(bytes[at]) : 0;
        value = (value << 8) | byte;
    }
    return value;
}

BitmapHeader parseFields(const QByteArray &bytes)
{
    BitmapHeader header;
    header.HeaderSize = readLittleEndian(bytes, BitmapHeader::HeaderSizeOffset, 4);
    // The cast restores the sign: the bytes E0 FF FF FF become -32.
    header.Width = std::int32_t(readLittleEndian(bytes, BitmapHeader::WidthOffset, 4));
    header.Height = std::int32_t(readLittleEndian(bytes, BitmapHeader::HeightOffset, 4));
    header.BitsPerPixel =
        std::uint16_t(readLittleEndian(bytes, BitmapHeader::BitsPerPixelOffset, 2));
    header.Compression = readLittleEndian(bytes, BitmapHeader::CompressionOffset, 4);
    return header;
}

// The table from its leading bytes; the rest stays zero.
void setColorTable(BitmapHeader &header, const QByteArray &table)
{
    // Limits the copy both to what is there and to the size of the array.
    const qsizetype available = std::min<qsizetype>(table.size(), BitmapHeader::ColorTableSize);
    if (available > 0)
        std::memcpy(header.ColorTable.data(), table.constData(), std::size_t(available));
}

} // namespace

BitmapHeader parseBitmapHeader(const QByteArray &leadingBytes)
{
    BitmapHeader header = parseFields(leadingBytes);
    // Kept in 64 bits, because a header size near the 32-bit limit would wrap round when 14 is
    // added. A size of 40 gives 54.
    const std::int64_t offset = header.colorTableOffset();
    if (offset < leadingBytes.size())
        setColorTable(header, leadingBytes.mid(qsizetype(offset), BitmapHeader::ColorTableSize));
    return header;
}

std::optional<BitmapHeader> readBitmapHeader(const QString &path)
{
    const std::optional<QByteArray> bytes = Bitmap::readFile(path);
    if (!bytes)
        return std::nullopt;
    return parseBitmapHeader(*bytes);
}
