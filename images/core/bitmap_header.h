#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The fields of a bitmap file that the acceptance rules judge. The header
// fields are read at fixed offsets, those of the 14-byte file header and the
// information header that follows it; the colour table is read where it
// follows that information header, at 14 + its size field, so that the
// longer headers (108 or 124 bytes, as GIMP writes) are compared right.
struct BitmapHeader
{
    static constexpr int FileHeaderSize = 14;
    static constexpr int HeaderSizeOffset = 14;
    static constexpr int WidthOffset = 18;
    static constexpr int HeightOffset = 22;
    static constexpr int BitsPerPixelOffset = 28;
    static constexpr int CompressionOffset = 30;
    // Every header field lies before this offset.
    static constexpr int FieldsEnd = CompressionOffset + 4;
    static constexpr int ColorTableSize = 1024; // 256 x blue, green, red, reserved

    std::uint32_t HeaderSize = 0; // 12 marks the old OS/2 core header
    std::int32_t Width = 0;
    std::int32_t Height = 0; // negative for a top-down bitmap
    std::uint16_t BitsPerPixel = 0;
    std::uint32_t Compression = 0; // 0 is uncompressed
    std::array<std::uint8_t, ColorTableSize> ColorTable{};

    // Where the colour table starts in the file.
    std::int64_t colorTableOffset() const { return FileHeaderSize + std::int64_t(HeaderSize); }
};

// The fields from the leading bytes of a bitmap file. Bytes that a short
// file cannot supply count as zero, so any input gives a definite header; a
// header size that puts the colour table beyond the bytes gives a table of
// zeros.
BitmapHeader parseBitmapHeader(const QByteArray &leadingBytes);

// Reads the fields from the file at path, read whole as Bitmap::readFile()
// reads it; the file is closed again before this returns. Nothing when the
// file cannot be opened or is refused (not a regular file, so that a device
// or a pipe cannot stall the read, or larger than MaxBitmapFileBytes). Shows
// no message: the caller knows which one fits.
std::optional<BitmapHeader> readBitmapHeader(const QString &path);
