#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>
#include <vector>

// Writes bitmap files field by field, so that tests can build every header
// kind and every damaged variant they need.
struct BmpFields
{
    int headerSize = 40; // 12 writes the OS/2 core header
    std::int32_t width = 0;
    std::int32_t height = 0;
    int planes = 1;
    int bitsPerPixel = 8;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t colorsImportant = 0;
    // Red, green, blue (and alpha) masks: behind a 40-byte header, inside
    // the longer ones.
    std::vector<std::uint32_t> masks;
    QByteArray colorTable;                    // raw entries, 3 or 4 bytes each
    QByteArray pixels;                        // raw pixel data as it stands in the file
    std::optional<std::uint32_t> pixelOffset; // default: right behind the table
};

QByteArray BuildBmp(const BmpFields &fields);

// Colour-table bytes for 0xRRGGBB colours: blue, green, red (and 0 when
// entrySize is 4).
QByteArray TableBytes(const QList<std::uint32_t> &rgb, int entrySize = 4);

// Uncompressed pixel rows from values given top row first: indices for the
// indexed depths, the packed value for 16 and 32 bits, 0xRRGGBB for 24 bits.
// Each row is padded to four bytes; bottomUp stores the bottom row first.
QByteArray PackRows(int width, int bitsPerPixel, const QList<QList<std::uint32_t>> &rowsTopFirst,
                    bool bottomUp = true);

void PutU16(QByteArray &bytes, int offset, std::uint16_t value);
void PutU32(QByteArray &bytes, int offset, std::uint32_t value);
std::uint32_t GetU32(const QByteArray &bytes, int offset);
std::uint16_t GetU16(const QByteArray &bytes, int offset);
