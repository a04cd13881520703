/*
 * Finds the tRNS chunk of a 16-bit RGB PNG by walking its chunk list, cuts it out of the bytes,
 * and later clears the matching pixels of the decoded image. The bytes go through takePngColourKey
 * first, are then decoded, and the result goes with the returned key to withColourKey.
 */
#include "png_colour_key.h"

#include <QRgba64>

namespace {

constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype SignatureLength = 8;
// A chunk: its data's length (4 bytes), its type (4), the data, a CRC (4).
constexpr qsizetype ChunkFrame = 12;
constexpr int TruecolourType = 2;

quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    // Read as unsigned, since a negative char would spread its sign over the higher bytes. The
    // caller must have checked that the bytes exist.
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData()) + at;
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
}

quint16 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData()) + at;
    return quint16((b[0] << 8) | b[1]);
}

} // namespace

std::optional<PngColourKey> takePngColourKey(QByteArray &png)
{
    if (!png.startsWith(QByteArrayView(Signature, SignatureLength)))
        return std::nullopt;
    bool truecolour16 = false;
    for (qsizetype at = SignatureLength; png.size() - at >= ChunkFrame;) {
        const quint32 length = bigEndian32(png, at);
        // The loop condition keeps this difference from going negative, so the cast holds. With 40
        // bytes left, a chunk may claim at most 28.
        if (length > quint32(png.size() - at - ChunkFrame))
            return std::nullopt; // cut short: left to the reader to refuse
        const QByteArray type = png.mid(at + 4, 4);
        const qsizetype data = at + 8;
        if (type == "IHDR") {
            if (length < 13)
                return std::nullopt;
            truecolour16 = png[data + 8] == 16 && png[data + 9] == TruecolourType;
        } else if (type == "tRNS" && truecolour16 && length == 6) {
            const PngColourKey key{bigEndian16(png, data), bigEndian16(png, data + 2),
                                   bigEndian16(png, data + 4)};
            // The key is read before this, as removal shifts the bytes behind it. Length, type,
            // data and CRC go together, 12 + 6 = 18 bytes, so the neighbouring chunks stay intact.
            png.remove(at, ChunkFrame + qsizetype(length));
            return key;
        } else if (type == "IDAT" || type == "IEND") {
            return std::nullopt; // a tRNS chunk comes before the image data
        }
        at += ChunkFrame + qsizetype(length);
    }
    return std::nullopt;
}

QImage withColourKey(const QImage &decoded, PngColourKey key)
{
    // Gives each channel 16 bits, so the comparison with the key is exact.
    QImage keyed = decoded.convertToFormat(QImage::Format_RGBA64);
    for (int y = 0; y < keyed.height(); ++y) {
        auto *row = reinterpret_cast<QRgba64 *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (row[x].red() == key.red && row[x].green() == key.green && row[x].blue() == key.blue)
                row[x] = QRgba64::fromRgba64(0, 0, 0, 0);
        }
    }
    return keyed;
}
