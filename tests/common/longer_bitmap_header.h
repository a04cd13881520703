#pragma once

#include "bitmap.h"

#include <QByteArray>
#include <QtEndian>

// The bitmap as some paint programs (GIMP) write it: a longer information
// header (108 or 124 bytes) with the colour table right behind it; other
// bytes in the file, the same bitmap once loaded.
inline QByteArray WithHeaderSize(const Bitmap &bitmap, quint32 headerSize)
{
    QByteArray bytes = bitmap.toBytes();
    const quint32 added = headerSize - 40;
    bytes.insert(14 + 40, QByteArray(qsizetype(added), '\0'));
    char *d = bytes.data();
    qToLittleEndian<quint32>(quint32(bytes.size()), d + 2);
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(d + 10) + added, d + 10);
    qToLittleEndian<quint32>(headerSize, d + 14);
    return bytes;
}
