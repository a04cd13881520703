#pragma once

#include <QByteArray>
#include <QString>

// What a file holds, as the signature its bytes begin with tells: a paint
// program asked for a bitmap may still save another format.
enum class FileContentType { Bitmap, Png, Jpeg, Gif, Unknown };

// The type the leading bytes name; Unknown for anything else (a text, an
// empty file, a format not named here).
FileContentType fileContentType(const QByteArray &bytes);

// The file name extension, without the dot, that fits the type: "bmp",
// "png", "jpg", "gif", and "bin" for Unknown, so that no program takes
// the file for something it is not.
QString fileExtension(FileContentType type);
