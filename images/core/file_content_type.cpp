#include "file_content_type.h"

FileContentType fileContentType(const QByteArray &bytes)
{
    // The bitmap's is the signature the codec looks for; the others are
    // the magic numbers their formats begin with.
    if (bytes.startsWith("BM"))
        return FileContentType::Bitmap;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return FileContentType::Png;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return FileContentType::Jpeg;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return FileContentType::Gif;
    return FileContentType::Unknown;
}

QString fileExtension(FileContentType type)
{
    switch (type) {
    case FileContentType::Bitmap:
        return QStringLiteral("bmp");
    case FileContentType::Png:
        return QStringLiteral("png");
    case FileContentType::Jpeg:
        return QStringLiteral("jpg");
    case FileContentType::Gif:
        return QStringLiteral("gif");
    case FileContentType::Unknown:
        break;
    }
    return QStringLiteral("bin");
}
