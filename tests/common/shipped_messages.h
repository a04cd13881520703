#pragma once

#include "program_folder.h"
#include "text_table.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

// The shipped message table of a language; with lines, only its first lines
// (a language file made before the later ones).
inline TextTable ShippedMessages(const QString &code, int lines = -1)
{
    TextTable table;
    table.LoadFromFile(
        QDir(ShippedProgramDir()).filePath(QStringLiteral("ltexts/hkmessages.") + code));
    if (lines >= 0) {
        QList<QByteArray> first;
        for (int n = 0; n < lines; ++n)
            first.append(table.lineBytes(n));
        table.setLines(first);
    }
    return table;
}

// The shipped label table of a language.
inline TextTable ShippedLabels(const QString &code)
{
    TextTable table;
    table.LoadFromFile(
        QDir(ShippedProgramDir()).filePath(QStringLiteral("ltexts/hklabels.") + code));
    return table;
}
