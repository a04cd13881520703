/*
 * Turns the leading bytes of a bitmap file into definite header fields and a colour table, however
 * short the input. Reading by path loads the file and hands its bytes to the parser, which takes
 * the fields first because the header size among them locates the table. The values are passed on
 * without being judged.
 */
#include "bitmap_header.h"

#include "bitmap.h"

#include <QtEndian>

namespace {

// Little-endian unsigned value of `width` bytes at offset; missing bytes are 0.
std::uint32_t readLittleEndian(const unsigned char *bytes, std::int64_t size, int offset, int width)
{
    // Taken only when the whole field lies inside the input. Width must be 2 or 4, since any value
    // but 2 reads four bytes here.
    if (offset + width <= size) {
        return width == 2 ? qFromLittleEndian<std::uint16_t>(bytes + offset)
                          : qFromLittleEndian<std::uint32_t>(bytes + offset);
    }
    std::uint32_t value = 0;
    // Runs from the highest byte down so that the bytes present keep their weight: a 4-byte field
    // at 18 in a 20-byte input, holding 20 00 in hex, gives 0x20, or 32.
    for (int i = width - 1; i >= 0; --i) {
        const std::int64_t at = std::int64_t(offset) + i;
        const std::uint8_t byte = at < size ? bytes[at] : 0;
        value = (value << 8) | byte;
    }
    return value;
}

} // namespace

BitmapHeaderFields readBitmapHeaderFields(const unsigned char *bytes, std::int64_t size)
{
    using F = BitmapHeaderFields;
    BitmapHeaderFields fields;
    fields.PixelOffset = readLittleEndian(bytes, size, F::PixelOffsetOffset, 4);
    fields.HeaderSize = readLittleEndian(bytes, size, F::HeaderSizeOffset, 4);
    fields.Width = std::int32_t(readLittleEndian(bytes, size, F::WidthOffset, 4));
    fields.Height = std::int32_t(readLittleEndian(bytes, size, F::HeightOffset, 4));
    fields.Planes = std::uint16_t(readLittleEndian(bytes, size, F::PlanesOffset, 2));
    fields.BitsPerPixel = std::uint16_t(readLittleEndian(bytes, size, F::BitsPerPixelOffset, 2));
    fields.Compression = readLittleEndian(bytes, size, F::CompressionOffset, 4);
    fields.ColorsUsed = readLittleEndian(bytes, size, F::ColorsUsedOffset, 4);
    return fields;
}

BitmapHeader parseBitmapHeader(const QByteArray &leadingBytes)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(leadingBytes.constData());
    const std::int64_t size = leadingBytes.size();
    BitmapHeader header;
    static_cast<BitmapHeaderFields &>(header) = readBitmapHeaderFields(bytes, size);
    const std::int64_t offset = header.colorTableOffset();
    // At or past the end, Colors keeps the 256 zero entries it was constructed with.
    if (offset < size)
        header.Colors = readColorTable(bytes + offset, size - offset, FullColorTableEntries);
    return header;
}

FileResult<BitmapHeader> readBitmapHeader(const QString &path)
{
    const FileResult<QByteArray> bytes = Bitmap::readFile(path);
    if (!bytes)
        return bytes.problem();
    return parseBitmapHeader(*bytes);
}
