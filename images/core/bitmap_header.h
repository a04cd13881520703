#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The fields of a bitmap file that the acceptance rules judge. They are read
// at fixed offsets, those of a file with the 14-byte file header and the
// 40-byte information header, whatever the file really holds: a longer
// information header moves the real colour table, not the bytes read here.
struct BitmapHeader
{
    static constexpr int HeaderSizeOffset = 14;
    static constexpr int WidthOffset = 18;
    static constexpr int HeightOffset = 22;
    static constexpr int BitsPerPixelOffset = 28;
    static constexpr int CompressionOffset = 30;
    static constexpr int ColorTableOffset = 54;
    static constexpr int ColorTableSize = 1024; // 256 x blue, green, red, reserved
    // Every byte read lies before this offset.
    static constexpr int BytesRead = ColorTableOffset + ColorTableSize;

    std::uint32_t HeaderSize = 0; // 12 marks the old OS/2 core header
    std::int32_t Width = 0;
    std::int32_t Height = 0; // negative for a top-down bitmap
    std::uint16_t BitsPerPixel = 0;
    std::uint32_t Compression = 0; // 0 is uncompressed
    std::array<std::uint8_t, ColorTableSize> ColorTable{};
};

// The fields from the leading bytes of a bitmap file. Bytes that a short
// file cannot supply count as zero, so any input gives a definite header.
BitmapHeader ParseBitmapHeader(const QByteArray &leadingBytes);

// Reads the fields from the file at path; the file is closed again before
// this returns. Nothing when the file cannot be opened (also when it is not
// a regular file, so that a device or a pipe cannot stall the read). Shows
// no message: the caller knows which one fits.
std::optional<BitmapHeader> ReadBitmapHeader(const QString &path);
