#include "memo_text.h"

#include "code_page.h"

QString memoTextFromBytes(const QByteArray &bytes)
{
    QString text = CodePage::decode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Edited plain text comes back with a no-break space as a space; made
    // the same way here, an unchanged text compares equal.
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

QByteArray memoTextToBytes(const QString &text)
{
    return CodePage::encode(memoTextWithPackLineBreaks(text));
}

QString memoTextWithPackLineBreaks(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return lines;
}
