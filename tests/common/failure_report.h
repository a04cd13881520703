#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>

// Whether text reports a file that cannot be read or written as the window
// does: messageLine, then on lines of their own the file with the system's
// separators and a reason that begins with reasonBegins (and names no file).
inline bool isFailureReport(const QString &text, const QString &messageLine, const QString &path,
                            const QString &reasonBegins)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    return lines.size() == 3 && lines[0] == messageLine
        && lines[1] == QDir::toNativeSeparators(path) && lines[2].startsWith(reasonBegins)
        && lines[2].size() > 0 && !lines[2].contains(path);
}

// The system's words for an errno, as a refused open or write gives them
// (the tests run in the C locale).
inline QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
