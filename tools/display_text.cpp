#include "display_text.h"

#include "code_page.h"

QString displayText(const QString &text)
{
    QString shown;
    shown.reserve(text.size() + 2);
    shown += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            shown += QLatin1String("\\\"");
            break;
        case '\\':
            shown += QLatin1String("\\\\");
            break;
        case '\r':
            shown += QLatin1String("\\r");
            break;
        case '\n':
            shown += QLatin1String("\\n");
            break;
        case '\t':
            shown += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) // C1 controls, as UTF-8 gives them
                shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                shown += c;
        }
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
