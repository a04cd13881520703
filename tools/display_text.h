#pragma once

#include <QByteArray>
#include <QString>

// Text shown on one line for a person: in double quotes, with backslash
// escapes for quotes, backslashes and control characters ("\r\n" for a
// line break, "\x1b" for an escape), so that nothing read from a file can
// break the line or drive the terminal.
QString displayText(const QString &text);

// Code-page bytes (CP932) shown the same way, decoded first. Each byte that
// is no character, or no whole one, shows as U+FFFD.
QString displayCodePageText(const QByteArray &bytes);

// UTF-8 bytes (a manifest's keys and file names) shown the same way; bytes
// that are no UTF-8 show as U+FFFD.
QString displayUtf8Text(const QByteArray &bytes);
