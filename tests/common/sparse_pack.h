#pragma once

#include "pack_io.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

// An RLE8 bitmap file of width x height with the given number of colours
// whose pixel data ends at once: about a 256th of the bytes its pixels
// take decoded, as few as the codec accepts for that size. Decoded and
// saved it takes 54 + 4 * colours + the rows (width rounded up to four
// bytes, times height).
inline QByteArray SparseRle8Bitmap(int width, int height, int colours = 1)
{
    const qint64 rows = qint64((width + 3) / 4 * 4) * height;
    const qint64 data = qMax<qint64>(2, (rows + 255) / 256);
    const qint64 offset = 54 + 4 * qint64(colours);
    QByteArray b(offset + data, '\0');
    char *p = b.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian(quint32(b.size()), p + 2);
    qToLittleEndian(quint32(offset), p + 10);
    qToLittleEndian(quint32(40), p + 14);
    qToLittleEndian(qint32(width), p + 18);
    qToLittleEndian(qint32(height), p + 22);
    qToLittleEndian(quint16(1), p + 26);
    qToLittleEndian(quint16(8), p + 28);
    qToLittleEndian(quint32(1), p + 30); // RLE8
    qToLittleEndian(quint32(data), p + 34);
    qToLittleEndian(quint32(colours), p + 46);
    p[offset + 1] = 1; // "00 01": end of bitmap
    return b;
}

// A pack file of pictures.size() new entries that holds the given pictures
// and masks (as many of each) as they are.
inline QByteArray PackOfBitmaps(const QList<QByteArray> &pictures, const QList<QByteArray> &masks)
{
    PackDocument document;
    for (qsizetype i = 0; i < pictures.size(); ++i)
        document.addNewEntry();
    QByteArray pack = serializePack(document).left(packHeadSize(document.entryCount()));
    for (const QByteArray &b : pictures)
        pack += b;
    for (const QByteArray &b : masks)
        pack += b;
    return pack;
}
