/*
 * Builds the paths of the program's own files; the other two functions go through programFilePath,
 * so separators are handled in one place.
 */
#include "language_file_path.h"

#include <QDir>

QString programFilePath(const QString &programDir, const QString &name)
{
    return QDir::toNativeSeparators(programDir + QLatin1Char('/') + name);
}

QString languageFilePath(const QString &programDir, const QString &baseName,
                         const QString &langCode)
{
    // For "hklabels" and "ja" the name is "ltexts/hklabels.ja".
    return programFilePath(programDir,
                           QStringLiteral("ltexts/") + baseName + QLatin1Char('.') + langCode);
}

QString languageListPath(const QString &programDir)
{
    return programFilePath(programDir, QStringLiteral("Hdwkllist.cfg"));
}
