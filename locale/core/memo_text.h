#pragma once

#include <QByteArray>
#include <QString>

// The pack texts as the memos show them. A pack stores them as CP932 bytes
// with CR LF line breaks; a memo gives its plain text back with "\n".

// A pack text as a memo shows it: CR LF, a lone CR and a lone LF are line
// breaks ("\n"), as the memo's plain text gives them back.
QString memoTextFromBytes(const QByteArray &bytes);
// A memo's text as the pack stores it: line breaks become CR LF.
QByteArray memoTextToBytes(const QString &text);
// The same before it is encoded: the text with CR LF line breaks.
QString memoTextWithPackLineBreaks(const QString &text);
