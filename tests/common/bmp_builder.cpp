/*
 * Turns header fields, colours and pixel values into the bytes of a bitmap file in memory.
 * BuildBmp writes the fields as given without checking them against each other, so a damaged file
 * is a set of fields that disagree. TableBytes and PackRows make the colour table and pixel bytes
 * it copies in. The Put and Get functions change or read bytes already built, lowest byte first
 * like all numbers here.
 */
#include "bmp_builder.h"

namespace {

void appendU16(QByteArray &out, std::uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void appendU32(QByteArray &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

void PutU16(QByteArray &bytes, int offset, std::uint16_t value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

void PutU32(QByteArray &bytes, int offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

std::uint16_t GetU16(const QByteArray &bytes, int offset)
{
    // The casts to unsigned keep a byte of 0x80 or more from sign-extending where char is signed,
    // which would set the bits above it.
    return std::uint16_t(std::uint8_t(bytes[offset]) | (std::uint8_t(bytes[offset + 1]) << 8));
}

std::uint32_t GetU32(const QByteArray &bytes, int offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(bytes[offset + i]);
    return v;
}

QByteArray BuildBmp(const BmpFields &fields)
{
    QByteArray header;
    // Sizes take 16 bits here, so larger ones lose their upper bits; compression, masks and the
    // other later fields are not written.
    if (fields.headerSize == 12) {
        appendU32(header, 12);
        appendU16(header, std::uint16_t(fields.width));
        appendU16(header, std::uint16_t(fields.height));
        appendU16(header, std::uint16_t(fields.planes));
        appendU16(header, std::uint16_t(fields.bitsPerPixel));
    } else {
        appendU32(header, std::uint32_t(fields.headerSize));
        appendU32(header, std::uint32_t(fields.width));
        appendU32(header, std::uint32_t(fields.height));
        appendU16(header, std::uint16_t(fields.planes));
        appendU16(header, std::uint16_t(fields.bitsPerPixel));
        appendU32(header, fields.compression);
        appendU32(header, fields.sizeImage);
        appendU32(header, std::uint32_t(fields.xPelsPerMeter));
        appendU32(header, std::uint32_t(fields.yPelsPerMeter));
        appendU32(header, fields.colorsUsed);
        appendU32(header, fields.colorsImportant);
        // Masks live inside the longer headers (the 64-byte one has other
        // fields there, which the tests leave zero).
        if (fields.headerSize != 40 && fields.headerSize != 64)
            for (std::uint32_t m : fields.masks)
                if (header.size() + 4 <= fields.headerSize)
                    appendU32(header, m);
        // Zeros fill the rest of a longer header: 108 with four masks has 40 + 16 bytes so far and
        // gets 52 more.
        header.append(QByteArray(fields.headerSize - header.size(), '\0'));
        // Counted in header.size(), these masks move the default pixel offset: three masks and no
        // table give 14 + 40 + 12 = 66.
        if (fields.headerSize == 40)
            for (std::uint32_t m : fields.masks)
                appendU32(header, m);
    }

    const std::uint32_t natural = std::uint32_t(14 + header.size() + fields.colorTable.size());
    const std::uint32_t offset = fields.pixelOffset.value_or(natural);
    QByteArray out("BM");
    const qsizetype body = 14 + header.size() + fields.colorTable.size();
    // An offset past the table is reached with zeros; a smaller one is written unchanged and the
    // pixels still follow the table.
    const qsizetype gap = offset > body ? offset - body : 0;
    appendU32(out, std::uint32_t(body + gap + fields.pixels.size()));
    appendU32(out, 0);
    appendU32(out, offset);
    out += header;
    out += fields.colorTable;
    out += QByteArray(gap, '\0');
    out += fields.pixels;
    return out;
}

QByteArray TableBytes(const QList<std::uint32_t> &rgb, int entrySize)
{
    QByteArray out;
    for (std::uint32_t c : rgb) {
        out.append(char(c & 0xFF));
        out.append(char((c >> 8) & 0xFF));
        out.append(char((c >> 16) & 0xFF));
        if (entrySize == 4)
            out.append('\0');
    }
    return out;
}

QByteArray PackRows(int width, int bitsPerPixel, const QList<QList<std::uint32_t>> &rowsTopFirst,
                    bool bottomUp)
{
    // Rounds up to whole 32-bit units: 5 pixels of 4 bits are 20 bits, and (20 + 31) / 32 * 4 = 4
    // bytes.
    const int stride = (width * bitsPerPixel + 31) / 32 * 4;
    QByteArray out;
    for (qsizetype i = 0; i < rowsTopFirst.size(); ++i) {
        const QList<std::uint32_t> &values =
            rowsTopFirst[bottomUp ? rowsTopFirst.size() - 1 - i : i];
        QByteArray row(stride, '\0');
        // A row with fewer values than width keeps zeros in the rest; it must not have more, as
        // nothing here stops at width.
        for (int x = 0; x < values.size(); ++x) {
            const std::uint32_t v = values[x];
            switch (bitsPerPixel) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                if (v & 1)
                    row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
                break;
            case 4:
                row[x / 2] = char(row[x / 2] | ((v & 0x0F) << (x % 2 == 0 ? 4 : 0)));
                break;
            case 8:
                row[x] = char(v);
                break;
            case 16:
                PutU16(row, 2 * x, std::uint16_t(v));
                break;
            case 24:
                row[3 * x] = char(v & 0xFF);
                row[3 * x + 1] = char((v >> 8) & 0xFF);
                row[3 * x + 2] = char((v >> 16) & 0xFF);
                break;
            default:
                PutU32(row, 4 * x, v);
                break;
            }
        }
        out += row;
    }
    return out;
}
