#include "kept_drawing_file.h"

#include "english_messages.h"
#include "file_content_type.h"
#include "image_file_error.h"
#include "new_private_file.h"

#include <QDateTime>
#include <QDir>

namespace {

// How many names are tried before giving up.
constexpr int MaxAttempts = 100;

} // namespace

QString keepDrawingCopy(const QString &folder, const QByteArray &bytes, const TextTable &messages)
{
    const QDir dir(folder);
    const QString stem = QStringLiteral("refused-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A PNG saved by the paint program stays a ".png", so that the user
    // and the file manager know it for what it is.
    const QString extension = QLatin1Char('.') + fileExtension(fileContentType(bytes));
    const auto name = [&stem, &extension](int attempt) {
        return (attempt == 1 ? stem : stem + QStringLiteral("-%1").arg(attempt)) + extension;
    };
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        const QString path = dir.filePath(name(attempt));
        QString reason;
        switch (createNewPrivateFile(path, bytes, &reason)) {
        case NewFileCreation::Created:
            return path;
        case NewFileCreation::NameTaken:
            continue;
        case NewFileCreation::Failed:
            throw ImageFileError(messageOrEnglish(messages, MessageLine::RefusedCopyNotWritten)
                                     .arg(QDir::toNativeSeparators(path), reason)
                                     .toStdString());
        }
    }
    throw ImageFileError(
        messageOrEnglish(messages, MessageLine::RefusedCopyNamesTaken)
            .arg(QDir::toNativeSeparators(dir.absolutePath()), name(1), name(MaxAttempts))
            .toStdString());
}
