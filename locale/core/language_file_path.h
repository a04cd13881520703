#pragma once

#include <QString>

// Path of one language file: <programDir>/ltexts/<baseName>.<langCode>, with
// the platform's separators. An empty langCode leaves nothing after the dot.
QString LanguageFilePath(const QString &programDir, const QString &baseName,
                         const QString &langCode);

// Path of the language list file in programDir.
QString LanguageListPath(const QString &programDir);
