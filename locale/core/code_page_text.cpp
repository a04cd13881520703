#include "code_page_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const char CodePageName[] = "windows-31j";

} // namespace

QString DecodeCodePage(const QByteArray &bytes)
{
    // Stateless: a lead byte at the very end is replaced, not held back, and
    // nothing carries over from one call to the next, so one decoder serves
    // every call (making one costs more than decoding a name).
    static QStringDecoder decoder(CodePageName, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray EncodeCodePage(const QString &text)
{
    QStringEncoder encoder(CodePageName, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;

    // The converter's own substitute is a two-byte character; encode one
    // character at a time so that each unencodable one becomes a plain '?'.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size()
                && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        QStringEncoder single(CodePageName, QStringConverter::Flag::Stateless);
        const QByteArray encoded = single.encode(text.mid(i, length));
        bytes += single.hasError() ? QByteArray("?") : encoded;
        i += length;
    }
    return bytes;
}

QString MemoTextFromBytes(const QByteArray &bytes)
{
    QString text = DecodeCodePage(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The memo's plain text gives a no-break space back as a space.
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

QByteArray MemoTextToBytes(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return EncodeCodePage(lines);
}
