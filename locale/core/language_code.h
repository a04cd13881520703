#pragma once

#include <QString>

// The language code that a line of the language list names: the two
// characters after the line's last space (fewer when the line ends sooner),
// or the line's first two characters when it has no space. Characters are
// whole characters of the decoded line, so a two-byte character is never
// split.
QString languageCodeOfLine(const QString &line);
