#pragma once

#include "bitmap.h"
#include "file_result.h"

#include <QString>

// The bitmap file at path, read once and decoded as the editor does it
// (Bitmap::readFile, then fromFileBytes); the problem of whichever failed.
inline FileResult<Bitmap> loadBitmapFile(const QString &path)
{
    const FileResult<QByteArray> bytes = Bitmap::readFile(path);
    if (!bytes)
        return bytes.problem();
    return Bitmap::fromFileBytes(path, *bytes);
}
