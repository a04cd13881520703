#include "memo_text.h"

#include "code_page.h"

QString memoTextFromBytes(const QByteArray &bytes)
{
    QString text = CodePage::decode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The memo's plain text gives a no-break space back as a space.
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
