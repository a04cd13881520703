#pragma once

#include <QByteArray>
#include <QString>

// The pack texts as plain text for editing. A pack stores them as CP932
// bytes with CR LF line breaks; plain text has "\n" for every line break.

// A pack text as plain text: CR LF, a lone CR and a lone LF are line breaks
// ("\n"), and a no-break space is a space.
QString memoTextFromBytes(const QByteArray &bytes);
// A plain text as the pack stores it: line breaks become CR LF.
QByteArray memoTextToBytes(const QString &text);
// The same before it is encoded: the text with CR LF line breaks.
QString memoTextWithPackLineBreaks(const QString &text);
