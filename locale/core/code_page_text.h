#pragma once

#include <QByteArray>
#include <QString>

// Texts of a pack are bytes of the Japanese Windows code page (CP932); the
// window shows them decoded.

// Decodes CP932 bytes; each byte that is no character or part of one
// becomes U+FFFD.
QString DecodeCodePage(const QByteArray &bytes);
// Encodes to CP932; a character the code page cannot hold becomes '?'.
QByteArray EncodeCodePage(const QString &text);

// A pack text as a memo shows it: CR LF, a lone CR and a lone LF are line
// breaks ("\n"), as the memo's plain text gives them back.
QString MemoTextFromBytes(const QByteArray &bytes);
// A memo's text as the pack stores it: line breaks become CR LF.
QByteArray MemoTextToBytes(const QString &text);
