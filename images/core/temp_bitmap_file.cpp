/*
 * Claims one new bitmap file for the lifetime of an object: the constructor tries numbered names
 * in turn and either stores the path of the file it created or throws, and the destructor deletes
 * that file.
 */
#include "temp_bitmap_file.h"

#include "image_file_error.h"
#include "language_texts.h"
#include "new_private_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

TempBitmapFile::TempBitmapFile(const QString &folder, const QByteArray &bytes,
                               const TextTable &messages)
{
    const QDir dir(folder);
    // The clock is read once, so the names are consecutive: from 1000 they run hdwk1000.bmp to
    // hdwk1099.bmp, and the last message can name both ends.
    const qint64 first = QDateTime::currentSecsSinceEpoch();
    const auto name = [first](int attempt) {
        return QStringLiteral("hdwk%1.bmp").arg(first + attempt);
    };
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const QString path = dir.filePath(name(attempt));
        QString reason;
        switch (createNewPrivateFile(path, bytes, &reason)) {
        case NewFileCreation::Created:
            m_path = path;
            return;
        case NewFileCreation::NameTaken:
            continue;
        case NewFileCreation::Failed:
            throw ImageFileError(messageText(messages, MessageLine::TempBitmapNotWritten,
                                             {QDir::toNativeSeparators(path), reason})
                                     .toStdString());
        }
    }
    throw ImageFileError(
        messageText(messages, MessageLine::TempBitmapNamesTaken,
                    {QDir::toNativeSeparators(dir.absolutePath()), name(0), name(MaxAttempts - 1)})
            .toStdString());
}

// Does not run when the constructor throws, so m_path here names a file this object created.
TempBitmapFile::~TempBitmapFile()
{
    QFile::remove(m_path);
}
