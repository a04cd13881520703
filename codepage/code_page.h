#pragma once

#include <QByteArray>
#include <QString>

// Texts of packs and language files are bytes of the Japanese Windows code
// page (CP932). The mapping is Microsoft's, from a table of our own, so it is
// the same whatever text converters Qt was built with.
namespace CodePage {

// Decodes CP932 bytes. Each byte that is no character or part of one becomes
// U+FFFD: an unassigned single byte (0x80, 0xA0, 0xFD-0xFF), a lead byte at
// the end, a lead byte whose pair is no character (the next byte is then
// decoded on its own).
QString decode(const QByteArray &bytes);
// Encodes to CP932; a character the code page cannot hold becomes '?'. A
// character that several codes decode to gets the code Windows writes.
QByteArray encode(const QString &text);
// The characters of text that encode() replaces by '?', each once, in the
// order of their first appearance (a character outside the BMP whole).
QString unencodable(const QString &text);
// Whether a byte starts a two-byte character: 0x81-0x9F, 0xE0-0xFC.
bool isLeadByte(uchar byte);
// The longest start of text whose encoding takes at most maxBytes bytes
// (a character is kept whole or not at all).
QString fittingStart(const QString &text, int maxBytes);
// Cuts bytes to at most maxBytes without splitting a two-byte character.
QByteArray cutToWholeCharacters(const QByteArray &bytes, int maxBytes);

} // namespace CodePage
