#include "language_file_path.h"

#include <QDir>

QString LanguageFilePath(const QString &programDir, const QString &baseName,
                         const QString &langCode)
{
    return QDir::toNativeSeparators(programDir + QStringLiteral("/ltexts/") + baseName
                                    + QLatin1Char('.') + langCode);
}

QString LanguageListPath(const QString &programDir)
{
    return QDir::toNativeSeparators(programDir + QStringLiteral("/Hdwkllist.cfg"));
}
