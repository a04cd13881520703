#include "language_file_path.h"

#include <QDir>

QString ProgramFilePath(const QString &programDir, const QString &name)
{
    return QDir::toNativeSeparators(programDir + QLatin1Char('/') + name);
}

QString LanguageFilePath(const QString &programDir, const QString &baseName,
                         const QString &langCode)
{
    return ProgramFilePath(programDir, QStringLiteral("ltexts/") + baseName + QLatin1Char('.')
                                           + langCode);
}

QString LanguageListPath(const QString &programDir)
{
    return ProgramFilePath(programDir, QStringLiteral("Hdwkllist.cfg"));
}
