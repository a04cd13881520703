#include "kept_drawing_file.h"

#include "english_messages.h"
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
    const auto name = [&stem](int attempt) {
        return (attempt == 1 ? stem : stem + QStringLiteral("-%1").arg(attempt))
            + QStringLiteral(".bmp");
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
