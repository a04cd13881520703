#pragma once

#include "file_result.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The content of a regular file no larger than a limit, or why it was not
// read: the problem's kind is CannotOpen (missing, not a regular file,
// unreadable), TooLarge (above the limit, by its size or while it was read)
// or NoMemory, its text what the caller puts behind the file's name
// ("cannot open: not a regular file", "the file is 70000000 bytes, more
// than the limit of 67108864 bytes", ...).
using RegularFileRead = FileResult<QByteArray>;

// Reads the whole file at path. Only a regular file is opened: a pipe could
// block, a device never end. One whose size is above maxBytes is refused
// before anything is read, and at most maxBytes + 1 bytes are ever read, so
// a file that grows meanwhile (or reports no size) is refused too.
RegularFileRead readRegularFile(const QString &path, qint64 maxBytes);

// The same for the first bytes of the file only, as many as usedLength
// finds. It is given the bytes read so far from the start of the file and
// the file's size, and returns how many bytes from the start the content
// takes as far as those bytes tell (at most the size): more than it was
// given asks for more, and it is called again with them. The file is read in
// a few large steps, so some bytes behind the content may be read with it
// (at most about as many as the content holds, or a mebibyte, and never past
// maxBytes), but they are dropped. The limit applies to the content:
// whatever lies behind it is neither kept nor counted.
RegularFileRead
readRegularFile(const QString &path, qint64 maxBytes,
                const std::function<qint64(const QByteArray &read, qint64 size)> &usedLength);
