/*
 * Walks the UTF-16 units of a text, joins surrogate pairs and lists each character with its code
 * point.
 */
#include "code_point_list.h"

#include <QChar>
#include <QStringList>

namespace {

// Format characters are excluded by their category, so that no invisible character ends up in the
// list.
bool showsAGlyph(char32_t codePoint)
{
    if (QChar::isSurrogate(codePoint) || !QChar::isPrint(codePoint))
        return false;
    return QChar::category(codePoint) != QChar::Other_Format;
}

} // namespace

QString codePointList(const QString &characters)
{
    QStringList listed;
    const qsizetype size = characters.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar unit = characters.at(i);
        qsizetype length = 1;
        char32_t codePoint = unit.unicode();
        if (unit.isHighSurrogate() && i + 1 < size && characters.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(unit, characters.at(i + 1));
            length = 2;
        }
        // At least four digits: "A" gives "A U+0041".
        const QString code =
            QStringLiteral("U+%1").arg(uint(codePoint), 4, 16, QLatin1Char('0')).toUpper();
        listed << (showsAGlyph(codePoint) ? characters.mid(i, length) + QLatin1Char(' ') + code
                                          : code);
        // Skips the second half of a pair, which was listed with the first.
        i += length - 1;
    }
    return listed.join(QStringLiteral(", "));
}
