#include "paint_file_folder.h"

#include "image_file_error.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString paintFileFolder()
{
    // The generic location: the application's own would carry the name of
    // whatever program runs the editor (a test, say).
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        throw ImageFileError("There is no per-user cache folder for the paint program's picture");
    const QString folder = QDir(cache).filePath(QStringLiteral("hoardwick"));
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw ImageFileError(
            QStringLiteral("Cannot make the folder \"%1\" for the paint program's picture")
                .arg(QDir::toNativeSeparators(folder))
                .toStdString());
    return folder;
}
