#include "kept_drawing_file.h"

#include "file_read_limits.h"
#include "image_file_error.h"
#include "new_private_file.h"
#include "regular_file_read.h"

#include <QDateTime>
#include <QDir>

namespace {

// How many names are tried before giving up.
constexpr int MaxAttempts = 100;

} // namespace

QString keepDrawingCopy(const QString &folder, const QString &source)
{
    // Read as every bitmap file is: a regular file, no larger than a bitmap
    // file may be.
    const RegularFileRead from = readRegularFile(source, MaxBitmapFileBytes);
    if (from.outcome != RegularFileRead::Outcome::Read)
        throw ImageFileError(QStringLiteral("Cannot read the paint program's file \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(source), from.problem)
                                 .toStdString());
    const QByteArray &bytes = from.bytes;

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
    throw ImageFileError(QStringLiteral("No free name to keep the refused picture in \"%1\": "
                                        "%2.bmp to %2-%3.bmp all exist")
                             .arg(QDir::toNativeSeparators(dir.absolutePath()), stem,
                                  QString::number(MaxAttempts))
                             .toStdString());
}
