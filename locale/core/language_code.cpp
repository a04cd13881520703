/*
 * Cuts the code out of a language list line: "Japanese ja" gives "ja".
 */
#include "language_code.h"

QString languageCodeOfLine(const QString &line)
{
    const qsizetype space = line.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return line.left(2);
    // A line that ends in a space gives an empty code.
    return line.mid(space + 1, 2);
}
