/*
 * Passes each argument after the program name through Qt's file name decoding and encoding, and
 * reports the first one that comes back with different bytes.
 */
#include "raw_arguments.h"

#include <QByteArray>
#include <QFile>

namespace {

// Printable ASCII as it is, every other byte as \xHH.
QString shownBytes(const QByteArray &bytes)
{
    QString shown;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // A backslash is escaped as well, as \x5c, so that \x83 in the result can only stand for a
        // byte.
        if (b >= 0x20 && b < 0x7F && b != '\\')
            shown += QLatin1Char(c);
        else
            shown += QStringLiteral("\\x%1").arg(uint(b), 2, 16, QLatin1Char('0'));
    }
    return shown;
}

} // namespace

QString firstArgumentNotInSystemEncoding(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray given(argv[i]);
        if (QFile::encodeName(QFile::decodeName(given)) != given)
            return shownBytes(given);
    }
    return QString();
}
