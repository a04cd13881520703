#include "temp_bitmap_file.h"

#include "checked_write.h"
#include "image_file_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

enum class Creation { Created, NameTaken, Failed };

// Creates the file only if nothing has its name yet (a link, even a dangling
// one, counts), readable and writable by its owner only, and writes the
// bytes. On failure a half-written file is removed and reason says why.
Creation CreateNewFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    QFile file(path);
    // NewOnly fails when the name exists, without following a link there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink())
            return Creation::NameTaken;
        *reason = file.errorString();
        return Creation::Failed;
    }
    *reason = writeEveryByte(file, bytes);
    if (!reason->isEmpty()) {
        file.close();
        file.remove();
        return Creation::Failed;
    }
    file.close();
    return Creation::Created;
}

} // namespace

TempBitmapFile::TempBitmapFile(const QString &folder, const QByteArray &bytes)
{
    const QDir dir(folder);
    const qint64 first = QDateTime::currentSecsSinceEpoch();
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const QString path =
            dir.filePath(QStringLiteral("hdwk%1.bmp").arg(first + attempt));
        QString reason;
        switch (CreateNewFile(path, bytes, &reason)) {
        case Creation::Created:
            m_path = path;
            return;
        case Creation::NameTaken:
            continue;
        case Creation::Failed:
            throw ImageFileError(
                QStringLiteral("Cannot write the temporary bitmap file \"%1\": %2")
                    .arg(QDir::toNativeSeparators(path), reason)
                    .toStdString());
        }
    }
    throw ImageFileError(
        QStringLiteral("No free name for a temporary bitmap file in \"%1\": "
                       "hdwk%2.bmp to hdwk%3.bmp all exist")
            .arg(QDir::toNativeSeparators(dir.absolutePath()), QString::number(first),
                 QString::number(first + MaxAttempts - 1))
            .toStdString());
}

TempBitmapFile::~TempBitmapFile()
{
    QFile::remove(m_path);
}
