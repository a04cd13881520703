#pragma once

#include "color_table.h"
#include "file_result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The fields of a bitmap file at their fixed offsets: those of the 14-byte
// file header and of the information header of 16 bytes or more that
// follows it (the old 12-byte core header has its own smaller fields).
struct BitmapHeaderFields
{
    static constexpr int FileHeaderSize = 14;
    static constexpr int PixelOffsetOffset = 10;
    static constexpr int HeaderSizeOffset = 14;
    static constexpr int WidthOffset = 18;
    static constexpr int HeightOffset = 22;
    static constexpr int PlanesOffset = 26;
    static constexpr int BitsPerPixelOffset = 28;
    static constexpr int CompressionOffset = 30;
    static constexpr int ColorsUsedOffset = 46;

    std::uint32_t PixelOffset = 0;
    std::uint32_t HeaderSize = 0; // 12 marks the old OS/2 core header
    std::int32_t Width = 0;
    std::int32_t Height = 0; // negative for a top-down bitmap
    std::uint16_t Planes = 0;
    std::uint16_t BitsPerPixel = 0;
    std::uint32_t Compression = 0; // 0 is uncompressed
    std::uint32_t ColorsUsed = 0;
};

// The fields from the first size bytes at bytes; a field that a short file
// cannot supply (or part of one) counts as zero, so any input gives definite
// fields. The one reading of these fields: the codec checks them, the
// acceptance rules judge them.
BitmapHeaderFields readBitmapHeaderFields(const unsigned char *bytes, std::int64_t size);

// The fields that the acceptance rules judge, and the colour table, read
// where it follows the information header, at 14 + its size field, so that
// the longer headers (108 or 124 bytes, as GIMP writes) are compared right.
struct BitmapHeader : BitmapHeaderFields
{
    // All 256 entries, reserved bytes as the file holds them.
    ColorTable Colors = ColorTable(FullColorTableEntries);

    // Where the colour table starts in the file.
    std::int64_t colorTableOffset() const { return FileHeaderSize + std::int64_t(HeaderSize); }
};

// The header from the leading bytes of a bitmap file. Bytes that a short
// file cannot supply count as zero, so any input gives a definite header; a
// header size that puts the colour table beyond the bytes gives a table of
// zero entries.
BitmapHeader parseBitmapHeader(const QByteArray &leadingBytes);

// Reads the header from the file at path, read whole as Bitmap::readFile()
// reads it; the file is closed again before this returns. The problem
// readFile() gives when the file cannot be opened or is refused (not a
// regular file, so that a device or a pipe cannot stall the read, or larger
// than MaxBitmapFileBytes). Shows no message: the caller knows which one
// fits.
FileResult<BitmapHeader> readBitmapHeader(const QString &path);
