#include "display_text.h"

#include "code_page.h"

QString displayCodePageText(const QByteArray &bytes)
{
    const QString text = CodePage::decode(bytes);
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
            else
                shown += c;
        }
    }
    shown += QLatin1Char('"');
    return shown;
}
