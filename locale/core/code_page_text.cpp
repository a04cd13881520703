/*
 * Passes text to and from the code page, and for memos also converts the line breaks.
 */
#include "code_page_text.h"

#include "code_page.h"

QString DecodeCodePage(const QByteArray &bytes)
{
    return CodePage::decode(bytes);
}

QByteArray EncodeCodePage(const QString &text)
{
    return CodePage::encode(text);
}

QString MemoTextFromBytes(const QByteArray &bytes)
{
    QString text = DecodeCodePage(bytes);
    // Pairs go first; otherwise the next step would turn each into two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The memo's plain text gives a no-break space back as a space.
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

QByteArray MemoTextToBytes(const QString &text)
{
    QString lines = text;
    // Expects bare "\n" breaks: a "\r\n" would become "\r\r\n".
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return EncodeCodePage(lines);
}
