#include "paint_file_folder.h"

#include "image_file_error.h"
#include "language_texts.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString paintFileFolder(const TextTable &messages)
{
    // The generic location: the application's own would carry the name of
    // whatever program runs the editor (a test, say).
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        throw ImageFileError(messageText(messages, MessageLine::NoCacheFolder).toStdString());
    const QString folder = QDir(cache).filePath(QStringLiteral("hoardwick"));
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw ImageFileError(messageText(messages, MessageLine::PaintFolderNotMade,
                                         {QDir::toNativeSeparators(folder)})
                                 .toStdString());
    return folder;
}
