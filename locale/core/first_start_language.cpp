/*
 * Picks the language for a first start by comparing the system locale's language with the codes in
 * the program's language list, falling back to "en".
 */
#include "first_start_language.h"

#include "language_code.h"
#include "language_file_path.h"
#include "text_table.h"

QString firstStartLanguage(const QString &programDir, const QLocale &system)
{
    const QString english = QStringLiteral("en");
    // "ja_JP" and "ja" alike; the C locale's "C" names no language.
    const QString wanted = system.name().section(QLatin1Char('_'), 0, 0);
    // English needs no list, so it is chosen even when the list does not name it.
    if (wanted.isEmpty() || wanted == english)
        return english;
    TextTable list;
    try {
        list.LoadFromFile(languageListPath(programDir));
    } catch (const FileOpenError &) {
        return english;
    }
    for (int n = 0; n < list.count(); ++n) {
        // The listed code has at most two characters, so a locale such as "fil_PH", which gives
        // "fil", never matches.
        if (languageCodeOfLine(list.line(n)) == wanted)
            return wanted;
    }
    return english;
}
