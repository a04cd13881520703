#include "display_text.h"

#include "code_page.h"

#include <QStringView>

namespace {

// Characters that would not show as themselves: controls drive the
// terminal, format characters (U+202E and the other direction marks,
// U+200B, U+FEFF...) reorder or hide what follows, line and paragraph
// separators break the line, and a lone surrogate is no character at all.
bool showsAsItself(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

QString escaped(char32_t c)
{
    switch (c) {
    case '"':
        return QStringLiteral("\\\"");
    case '\\':
        return QStringLiteral("\\\\");
    case '\r':
        return QStringLiteral("\\r");
    case '\n':
        return QStringLiteral("\\n");
    case '\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    if (c < 0x80)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    if (c <= 0xFFFF)
        return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    return QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
}

} // namespace

QString displayText(const QString &text)
{
    QString shown;
    shown.reserve(text.size() + 2);
    shown += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype start = i;
        char32_t c = text[i].unicode();
        // A surrogate pair is one character; a lone surrogate is escaped.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (c == '"' || c == '\\' || !showsAsItself(c))
            shown += escaped(c);
        else
            shown += QStringView(text).sliced(start, i + 1 - start);
    }
    shown += QLatin1Char('"');
    return shown;
}

QString displayCodePageText(const QByteArray &bytes)
{
    return displayText(CodePage::decode(bytes));
}

QString displayUtf8Text(const QByteArray &bytes)
{
    return displayText(QString::fromUtf8(bytes));
}
