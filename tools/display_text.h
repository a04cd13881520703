#pragma once

#include <QByteArray>
#include <QString>

// Text shown on one line for a person: in double quotes, with backslash
// escapes for quotes, backslashes, control characters ("\r\n" for a line
// break, "\x1b" for an escape), format characters ("\u202e" for the
// right-to-left override, "\u200b" for a zero-width space), line and
// paragraph separators and lone surrogates, so that nothing read from a
// file or given on the command line can break the line, drive the terminal
// or reorder and hide what it shows.
QString displayText(const QString &text);

// Code-page bytes (CP932) shown the same way, decoded first. Each byte that
// is no character, or no whole one, shows as U+FFFD.
QString displayCodePageText(const QByteArray &bytes);

// UTF-8 bytes (a manifest's keys and file names) shown the same way; bytes
// that are no UTF-8 show as U+FFFD.
QString displayUtf8Text(const QByteArray &bytes);
