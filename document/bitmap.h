#pragma once

#include "color_table.h"
#include "file_result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// A device-independent bitmap held as its saved form: one implicitly shared
// array with the 14-byte file header, the 40-byte information header, the
// colour table and the pixel rows bottom row first, each padded to four
// bytes. Loading accepts the common variants of the bitmap file format (core,
// 40- to 124-byte headers; 1 to 32 bits per pixel; RLE8, RLE4, bit fields;
// top-down rows); saving always writes the one saved form, so a bitmap loaded
// from a file in saved form saves to identical bytes. Such a file is kept as
// it was given, without a copy, even as a part of a larger array; the other
// variants are decoded on loading and their saved header says so
// (compression 0, positive height, the saved rows' size). Bit-field bitmaps
// keep compression 3 and save their three masks right behind the 40-byte
// header, the pixel offset counting those 12 bytes. Copies share the bytes
// until one of them is changed.
class Bitmap
{
public:
    // Largest width or height accepted when loading.
    static constexpr int MaxSide = 16384;

    Bitmap() = default; // a null bitmap: no pixels

    // Decodes a bitmap file held in memory. On refusal the problem (kind
    // Damaged, no path) gives the specific reason ("no \"BM\" signature",
    // "RLE8 run leaves row 3", ...). Never reads outside bytes. Bytes already
    // in saved form are shared, not copied, unless they are a raw-data view
    // (QByteArray::fromRawData), which is copied: the bitmap may outlive it.
    static FileResult<Bitmap> fromBytes(const QByteArray &bytes);
    // The same for the bitmap file that fills the size bytes at offset in
    // buffer (refused when they do not lie inside it). A bitmap in saved
    // form shares buffer and keeps all of it alive for as long as it is
    // unchanged.
    static FileResult<Bitmap> fromBytes(const QByteArray &buffer, qsizetype offset, qsizetype size);
    // The same, with the headers read once for both: the size of the saved
    // form they give (as savedSizeFromHeaders() would) goes to admit() before
    // any pixels are decoded or anything is allocated. When admit() returns
    // false nothing is decoded and the problem (kind TooLarge) only says
    // so: a reader bounds the memory of many bitmaps this way, and names
    // the limit itself.
    static FileResult<Bitmap> fromBytes(const QByteArray &buffer, qsizetype offset, qsizetype size,
                                        const std::function<bool(qint64 savedSize)> &admit);
    // The size of the saved form that fromBytes() gives for the size bytes
    // at offset in buffer, from their headers alone: no pixels are decoded
    // and nothing is allocated. The reason when fromBytes() refuses them
    // for their headers (it may still refuse damaged pixel data).
    static FileResult<qint64> savedSizeFromHeaders(const QByteArray &buffer, qsizetype offset,
                                                   qsizetype size);
    // Reads a bitmap file whole: a regular file of at most MaxBitmapFileBytes
    // (file_read_limits.h) only, so that a pipe cannot stall the read nor a
    // device fill the memory. When it is refused the problem names the file
    // and what is wrong ("not a regular file", "the file is ... bytes, more
    // than the limit ..."); its message() reads "Cannot read bitmap file
    // \"path\": ...".
    static FileResult<QByteArray> readFile(const QString &path);
    // Decodes the bytes read from the file at path; the problem names the
    // file, its message() reads "\"path\" is not a usable bitmap: ...".
    // A file is read once when its header is judged and its pixels loaded
    // from the same bytes.
    static FileResult<Bitmap> fromFileBytes(const QString &path, const QByteArray &bytes);

    // The saved form: 14-byte file header, 40-byte information header with
    // its colours-used field equal to the colour-table size, the colour
    // table as blue, green, red, 0, and the rows bottom row first. Empty for
    // a null bitmap. Shares the bitmap's bytes unless they are a part of a
    // larger array (see fromBytes), which are copied.
    QByteArray toBytes() const;
    // The saved form without a copy, valid while this bitmap lives
    // unchanged.
    QByteArrayView savedForm() const
    {
        return QByteArrayView(m_bytes.constData() + m_offset, m_savedSize);
    }
    // Writes the saved form atomically. When the file cannot be written the
    // problem names it; its message() reads "Cannot write bitmap file
    // \"path\": ...".
    FileResult<void> saveToFile(const QString &path) const;

    bool isNull() const { return m_width == 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bitsPerPixel() const { return m_bitsPerPixel; }
    // The resolution the saved header gives, in pixels per metre, as the
    // file holds it: 0 when unknown, and any other value (even a negative
    // one) kept so that saving writes it back unchanged.
    std::int32_t xPelsPerMeter() const;
    std::int32_t yPelsPerMeter() const;
    // The colour table read from the saved form (reserved bytes are 0).
    ColorTable colorTable() const;

    // The colour-table index at (x, y), y counted from the top row, for
    // depths of 8 bits or less; the packed pixel value for deeper ones
    // (0xRRGGBB for 24 bits). 0 outside the bitmap.
    std::uint32_t pixelIndex(int x, int y) const;
    // The colour at (x, y) as 0xAARRGGBB with alpha 0xFF. An index beyond the
    // colour table shows as black.
    std::uint32_t pixelRgb(int x, int y) const;
    // The colours of the top-left columns x rows pixels (cut to the bitmap)
    // as pixelRgb gives them, row y (from the top) at out + y * stride: a
    // whole image's worth at once, the colour table read once instead of
    // at every pixel.
    void rgbInto(std::uint32_t *out, qsizetype stride, int columns, int rows) const;
    // Sets the colour-table index at (x, y) for depths of 8 bits or less
    // (the packed value for deeper ones); outside the bitmap it does nothing.
    // Writes into the saved form; bytes shared with copies are copied first.
    void setPixelIndex(int x, int y, std::uint32_t index);

    // A two-colour 1-bit bitmap of the same size, white where this bitmap's
    // pixel has the given colour (0xRRGGBB) and black elsewhere; colour table
    // black then white.
    Bitmap mask(std::uint32_t transparentRgb) const;

    // Builds a bitmap in saved form from its parts (used for the default
    // picture and mask and by tests). rows are bottom row first, padded.
    // Throws std::runtime_error when the parts do not fit together (size,
    // depth, rows length, or an indexed depth without a colour table): the
    // parts come from the program, never from a file, so that is a mistake
    // in the calling code rather than a problem to show the user.
    static Bitmap fromParts(int width, int height, int bitsPerPixel, ColorTable colorTable,
                            QByteArray rows, std::int32_t xPelsPerMeter = 0,
                            std::int32_t yPelsPerMeter = 0);

    bool operator==(const Bitmap &o) const;
    bool operator!=(const Bitmap &o) const { return !(*this == o); }

private:
    // The byte at offset inside the saved form.
    const unsigned char *bytesAt(qsizetype offset) const
    {
        return reinterpret_cast<const unsigned char *>(m_bytes.constData()) + m_offset + offset;
    }
    qsizetype stride() const;
    qsizetype savedSize() const { return m_savedSize; }
    // The start of the colour table: behind the header and any bit-field masks.
    qsizetype tableOffset() const;
    // Where the bottom row starts in the saved form.
    qsizetype rowsOffset() const;
    // A bitmap whose saved form, complete and checked, of savedSize bytes
    // starts at offset in bytes.
    Bitmap(QByteArray bytes, qsizetype offset, qsizetype savedSize, int width, int height,
           int bitsPerPixel, int tableEntries, bool bitFields);

    // The saved form, at m_offset; m_bytes may hold more around it (a whole
    // pack). Empty for a null bitmap.
    QByteArray m_bytes;
    qsizetype m_offset = 0;
    // Taken from m_bytes once, so that pixel access need not decode the header.
    int m_width = 0;
    int m_height = 0; // always positive
    int m_bitsPerPixel = 0;
    int m_tableEntries = 0;
    bool m_bitFields = false; // compression 3: masks behind the 40-byte header
    // Known when the bitmap is made: a pack's writer asks it of every bitmap.
    qsizetype m_savedSize = 0;
};
