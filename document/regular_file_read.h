#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

// The content of a regular file no larger than a limit.
struct RegularFileRead
{
    enum class Outcome {
        Read,
        CannotOpen, // missing, not a regular file, or unreadable
        TooLarge,   // above the limit, by its size or while it was read
        NoMemory,
    };
    Outcome outcome = Outcome::Read;
    QByteArray bytes; // all of the file when Read
    // Otherwise what went wrong, for the caller to put behind the file's
    // name: "cannot open: not a regular file", "the file is 70000000 bytes,
    // more than the limit of 67108864 bytes", ...
    QString problem;
};

// Reads the whole file at path. Only a regular file is opened: a pipe could
// block, a device never end. One whose size is above maxBytes is refused
// before anything is read, and at most maxBytes + 1 bytes are ever read, so
// a file that grows meanwhile (or reports no size) is refused too.
RegularFileRead readRegularFile(const QString &path, qint64 maxBytes);

// The same for the first bytes of the file only, as many as usedLength
// finds from the open file (it may seek and read; it gets the file's size
// and returns at most that). The limit applies to them: whatever lies
// behind them is neither read nor counted.
RegularFileRead readRegularFile(const QString &path, qint64 maxBytes,
                                const std::function<qint64(QFile &file, qint64 size)> &usedLength);
