#include "code_page.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

#include "code_page_table.inc"

constexpr int LeadsBelowA0 = 0x9F - 0x81 + 1;
constexpr int TrailsBelow7F = 0x7E - 0x40 + 1;
constexpr int RowSize = 188;
constexpr int RowCount = int(std::size(DoubleByteCharacters));
constexpr char16_t FirstHalfWidthKatakana = 0xFF61;

bool isHalfWidthKatakana(uchar byte)
{
    return byte >= 0xA1 && byte <= 0xDF;
}

// The character of a lead byte and the byte after it; 0 where the pair is
// no character.
char16_t doubleByteCharacter(uchar lead, uchar trail)
{
    int column;
    if (trail >= 0x40 && trail <= 0x7E)
        column = trail - 0x40;
    else if (trail >= 0x80 && trail <= 0xFC)
        column = trail - 0x41;
    else
        return 0;
    const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + LeadsBelowA0;
    return DoubleByteCharacters[row][column];
}

// The code of each UTF-16 unit the code page holds, 0 for the others.
std::vector<quint16> buildEncodeTable()
{
    std::vector<quint16> codes(0x10000, 0);
    for (int byte = 0xA1; byte <= 0xDF; ++byte)
        codes[FirstHalfWidthKatakana + byte - 0xA1] = quint16(byte);
    for (int row = 0; row < RowCount; ++row) {
        const int lead = row < LeadsBelowA0 ? 0x81 + row : 0xE0 + row - LeadsBelowA0;
        for (int column = 0; column < RowSize; ++column) {
            const char16_t character = DoubleByteCharacters[row][column];
            const int trail = column < TrailsBelow7F ? 0x40 + column : 0x41 + column;
            const quint16 code = quint16(lead << 8 | trail);
            const bool decodeOnly =
                std::binary_search(std::begin(DecodeOnlyCodes), std::end(DecodeOnlyCodes), code);
            if (character != 0 && !decodeOnly)
                codes[character] = code;
        }
    }
    return codes;
}

const std::vector<quint16> &encodeTable()
{
    static const std::vector<quint16> codes = buildEncodeTable();
    return codes;
}

} // namespace

namespace CodePage {

bool isLeadByte(uchar byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

QString decode(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    if (size == 0)
        return QString();
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    // No byte gives more than one UTF-16 unit, so the text is written in
    // place and only cut to its length at the end (a name is decoded for
    // every paint of its list row).
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    qsizetype length = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const uchar byte = in[i];
        char16_t character = QChar::ReplacementCharacter;
        if (byte < 0x80) {
            character = byte;
        } else if (isHalfWidthKatakana(byte)) {
            character = char16_t(FirstHalfWidthKatakana + byte - 0xA1);
        } else if (isLeadByte(byte) && i + 1 < size) {
            if (const char16_t pair = doubleByteCharacter(byte, in[i + 1])) {
                character = pair;
                ++i;
            }
        }
        out[length++] = QChar(character);
    }
    text.truncate(length);
    return text;
}

QByteArray encode(const QString &text)
{
    const std::vector<quint16> &codes = encodeTable();
    const qsizetype size = text.size();
    QByteArray bytes;
    bytes.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            bytes += char(unit);
            continue;
        }
        // A surrogate pair is one character, and none the code page holds.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        const quint16 code = codes[unit];
        if (code == 0) {
            bytes += '?';
        } else if (code <= 0xFF) {
            bytes += char(code);
        } else {
            bytes += char(code >> 8);
            bytes += char(code & 0xFF);
        }
    }
    return bytes;
}

QString unencodable(const QString &text)
{
    const std::vector<quint16> &codes = encodeTable();
    const qsizetype size = text.size();
    QString found;
    // Compared whole: a lone surrogate is not the half of a pair.
    std::vector<QStringView> seen;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80)
            continue;
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text.at(i + 1).isLowSurrogate())
            length = 2;
        // As in encode(): a surrogate pair is looked up by its first unit,
        // which the code page never holds.
        if (codes[unit] == 0) {
            const QStringView character = QStringView(text).mid(i, length);
            if (std::find(seen.begin(), seen.end(), character) == seen.end()) {
                seen.push_back(character);
                found += character;
            }
        }
        i += length - 1;
    }
    return found;
}

QString fittingStart(const QString &text, int maxBytes)
{
    const std::vector<quint16> &codes = encodeTable();
    const qsizetype size = text.size();
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < size) {
        const char16_t unit = text.at(i).unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text.at(i + 1).isLowSurrogate())
            length = 2;
        // As encode() writes it: one byte below 0x80, for '?' and for a
        // half-width katakana, two for the other double-byte codes.
        const int width = unit < 0x80 || codes[unit] <= 0xFF ? 1 : 2;
        if (used + width > maxBytes)
            break;
        used += width;
        i += length;
    }
    return text.left(i);
}

QByteArray cutToWholeCharacters(const QByteArray &bytes, int maxBytes)
{
    if (maxBytes < 0)
        maxBytes = 0;
    if (bytes.size() <= maxBytes)
        return bytes;
    // Character boundaries are only known scanning from the start: a
    // trail byte can look like a lead byte.
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    int end = 0;
    while (end < maxBytes) {
        const int width = isLeadByte(b[end]) ? 2 : 1;
        if (end + width > maxBytes)
            break;
        end += width;
    }
    return bytes.left(end);
}

} // namespace CodePage
