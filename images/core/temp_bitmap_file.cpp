#include "temp_bitmap_file.h"

#include "image_file_error.h"
#include "new_private_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

TempBitmapFile::TempBitmapFile(const QString &folder, const QByteArray &bytes)
{
    const QDir dir(folder);
    const qint64 first = QDateTime::currentSecsSinceEpoch();
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const QString path = dir.filePath(QStringLiteral("hdwk%1.bmp").arg(first + attempt));
        QString reason;
        switch (createNewPrivateFile(path, bytes, &reason)) {
        case NewFileCreation::Created:
            m_path = path;
            return;
        case NewFileCreation::NameTaken:
            continue;
        case NewFileCreation::Failed:
            throw ImageFileError(QStringLiteral("Cannot write the temporary bitmap file \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(path), reason)
                                     .toStdString());
        }
    }
    throw ImageFileError(QStringLiteral("No free name for a temporary bitmap file in \"%1\": "
                                        "hdwk%2.bmp to hdwk%3.bmp all exist")
                             .arg(QDir::toNativeSeparators(dir.absolutePath()),
                                  QString::number(first), QString::number(first + MaxAttempts - 1))
                             .toStdString());
}

TempBitmapFile::~TempBitmapFile()
{
    QFile::remove(m_path);
}
