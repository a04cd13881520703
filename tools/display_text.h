#pragma once

#include <QByteArray>
#include <QString>

// Code-page bytes (CP932) shown on one line for a person: decoded, in
// double quotes, with backslash escapes for quotes, backslashes and control
// characters ("\r\n" for a line break). Each byte that is no character, or
// no whole one, shows as U+FFFD.
QString displayCodePageText(const QByteArray &bytes);
