#pragma once

#include <QString>

// Path of a file in programDir: ProgramDir, a separator and the name, with
// the platform's separators. An empty ProgramDir (a program at the root)
// gives a path from the root, never one in the current folder.
QString programFilePath(const QString &programDir, const QString &name);

// Path of one language file: <programDir>/ltexts/<baseName>.<langCode>, with
// the platform's separators. An empty langCode leaves nothing after the dot.
QString languageFilePath(const QString &programDir, const QString &baseName,
                         const QString &langCode);

// Path of the language list file in programDir.
QString languageListPath(const QString &programDir);
