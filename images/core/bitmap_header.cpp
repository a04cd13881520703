#include "bitmap_header.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Little-endian unsigned value of `width` bytes at offset; missing bytes are 0.
std::uint32_t readLittleEndian(const QByteArray &bytes, int offset, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        const qsizetype at = qsizetype(offset) + i;
        const std::uint8_t byte = at < bytes.size() ? std::uint8_t(bytes[at]) : 0;
        value = (value << 8) | byte;
    }
    return value;
}

} // namespace

BitmapHeader ParseBitmapHeader(const QByteArray &leadingBytes)
{
    BitmapHeader header;
    header.HeaderSize = readLittleEndian(leadingBytes, BitmapHeader::HeaderSizeOffset, 4);
    header.Width = std::int32_t(readLittleEndian(leadingBytes, BitmapHeader::WidthOffset, 4));
    header.Height = std::int32_t(readLittleEndian(leadingBytes, BitmapHeader::HeightOffset, 4));
    header.BitsPerPixel =
        std::uint16_t(readLittleEndian(leadingBytes, BitmapHeader::BitsPerPixelOffset, 2));
    header.Compression = readLittleEndian(leadingBytes, BitmapHeader::CompressionOffset, 4);

    const qsizetype available = std::clamp<qsizetype>(
        leadingBytes.size() - BitmapHeader::ColorTableOffset, 0, BitmapHeader::ColorTableSize);
    if (available > 0)
        std::memcpy(header.ColorTable.data(), leadingBytes.constData() + BitmapHeader::ColorTableOffset,
                    std::size_t(available));
    return header;
}

std::optional<BitmapHeader> ReadBitmapHeader(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray leading = file.read(BitmapHeader::BytesRead);
    file.close();
    return ParseBitmapHeader(leading);
}
