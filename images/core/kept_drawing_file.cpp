#include "kept_drawing_file.h"

#include "image_file_error.h"
#include "new_private_file.h"

#include <QDateTime>
#include <QDir>

namespace {

// How many names are tried before giving up.
constexpr int MaxAttempts = 100;

} // namespace

QString keepDrawingCopy(const QString &folder, const QByteArray &bytes)
{
    const QDir dir(folder);
    const QString stem = QStringLiteral("refused-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        const QString name = attempt == 1 ? stem : stem + QStringLiteral("-%1").arg(attempt);
        const QString path = dir.filePath(name + QStringLiteral(".bmp"));
        QString reason;
        switch (createNewPrivateFile(path, bytes, &reason)) {
        case NewFileCreation::Created:
            return path;
        case NewFileCreation::NameTaken:
            continue;
        case NewFileCreation::Failed:
            throw ImageFileError(QStringLiteral("Cannot keep the refused picture in \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(path), reason)
                                     .toStdString());
        }
    }
    throw ImageFileError(
        QStringLiteral("No free name to keep the refused picture in \"%1\": "
                       "%2.bmp to %2-%3.bmp all exist")
            .arg(QDir::toNativeSeparators(dir.absolutePath()), stem, QString::number(MaxAttempts))
            .toStdString());
}
