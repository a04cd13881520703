#include "text_table.h"

#include "code_page.h"
#include "file_read_limits.h"
#include "regular_file_read.h"

#include <QDir>

QList<QByteArray> TextTable::splitLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype end = text.indexOf('\0');
    if (end < 0)
        end = text.size();

    qsizetype start = 0;
    qsizetype i = 0;
    while (i < end) {
        const char c = text.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(text.mid(start, i - start));
            // CR LF is one line end; a lone CR or LF is one too.
            if (c == '\r' && i + 1 < end && text.at(i + 1) == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // A last line without a line end is still a line.
    if (start < end)
        lines.append(text.mid(start, end - start));
    return lines;
}

void TextTable::LoadFromFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const RegularFileRead file = readRegularFile(path, MaxLanguageFileBytes);
    if (!file) {
        throw FileOpenError(QStringLiteral("Cannot read the file \"%1\": %2.")
                                .arg(shown, file.problem().problem)
                                .toStdString());
    }
    // The table changes only once the whole file is in hand.
    m_lines = splitLines(*file);
    m_source = shown;
}

QString TextTable::missingLineText(int n) const
{
    const QString where = m_source.isEmpty()
        ? QStringLiteral("the text table")
        : QStringLiteral("the text table from \"%1\"").arg(m_source);
    return QStringLiteral("Line %1 is not in %2, which has %3 lines.")
        .arg(QString::number(n), where, QString::number(m_lines.size()));
}

QByteArray TextTable::lineBytes(int n) const
{
    if (!has(n))
        throw IndexError(missingLineText(n).toStdString());
    return m_lines.at(n);
}

QString TextTable::line(int n) const
{
    return CodePage::decode(lineBytes(n));
}
