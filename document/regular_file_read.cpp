#include "regular_file_read.h"

#include <QFile>
#include <QFileInfo>

#include <new>
#include <optional>

namespace {

using Kind = FileProblem::Kind;
using Reason = FileProblem::Reason;

FileProblem failed(Kind kind, Reason reason, const QString &path, const QString &problem,
                   const QString &value = QString())
{
    FileProblem failure{kind, path, problem};
    failure.reason = reason;
    failure.value = value;
    return failure;
}

// An open or a read the system refused, with its reason.
FileProblem systemRefused(Reason reason, const QString &path, const QString &doing,
                          const QFile &file)
{
    FileProblem failure = failed(Kind::CannotOpen, reason, path, doing + file.errorString());
    failure.systemReason = file.errorString();
    return failure;
}

QString grewPastLimit(qint64 maxBytes)
{
    return QStringLiteral("the file grew past the limit of %1 bytes while it was read")
        .arg(maxBytes);
}

// Opens path for reading if it is a regular file; else says why not. What
// decides is the file opened: a name swapped for a device or a socket
// between any look at it and the open is refused too. Only a pipe is
// looked for by its name first, since opening one would wait for a writer.
std::optional<FileProblem> openRegularFile(const QString &path, QFile &file,
                                           QIODevice::OpenMode mode)
{
    const auto notRegular = [&path] {
        return failed(Kind::CannotOpen, Reason::NotRegularFile, path,
                      QStringLiteral("cannot open: not a regular file"));
    };
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return notRegular();
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | mode))
        return systemRefused(Reason::CannotOpen, path, QStringLiteral("cannot open: "), file);
    // Sequential: a pipe, a character device or a socket, as the opened
    // file's own status tells.
    if (file.isSequential()) {
        file.close();
        return notRegular();
    }
    return std::nullopt;
}

// Reads into bytes until it holds `until` bytes or the file ends. False
// when a read fails.
bool readOn(QFile &file, QByteArray &bytes, qint64 until)
{
    qsizetype got = bytes.size();
    bytes.reserve(qsizetype(until)); // exactly: no doubling on the way
    bytes.resize(qsizetype(until));
    while (got < bytes.size()) {
        const qint64 r = file.read(bytes.data() + got, bytes.size() - got);
        if (r < 0)
            return false;
        if (r == 0)
            break; // the file got shorter meanwhile
        got += qsizetype(r);
    }
    bytes.truncate(got);
    return true;
}

} // namespace

RegularFileRead readRegularFile(const QString &path, qint64 maxBytes)
{
    QFile file;
    if (std::optional<FileProblem> refused = openRegularFile(path, file, {}))
        return *refused;
    const qint64 size = file.size();
    if (size > maxBytes) {
        return failed(Kind::TooLarge, Reason::TooLarge, path,
                      QStringLiteral("the file is %1 bytes").arg(size)
                          + QStringLiteral(", more than the limit of %1 bytes").arg(maxBytes),
                      QString::number(maxBytes));
    }

    QByteArray bytes;
    try {
        if (!readOn(file, bytes, size))
            return systemRefused(Reason::CannotRead, path, QStringLiteral("cannot read: "), file);
        // Bytes beyond the size first seen: the file grew, or reports no
        // size (as files under /proc do). Read on up to one byte past the
        // limit, in small steps.
        if (bytes.size() == size) {
            char chunk[4096];
            for (;;) {
                const qint64 room = maxBytes + 1 - bytes.size();
                if (room <= 0)
                    return failed(Kind::TooLarge, Reason::TooLarge, path, grewPastLimit(maxBytes),
                                  QString::number(maxBytes));
                const qint64 r = file.read(chunk, qMin<qint64>(qint64(sizeof chunk), room));
                if (r < 0)
                    return systemRefused(Reason::CannotRead, path, QStringLiteral("cannot read: "),
                                         file);
                if (r == 0)
                    break;
                bytes.append(chunk, qsizetype(r));
            }
        }
    } catch (const std::bad_alloc &) {
        return failed(Kind::NoMemory, Reason::NoMemory, path,
                      QStringLiteral("not enough memory for %1 bytes of the file").arg(size));
    }
    return bytes;
}

RegularFileRead
readRegularFile(const QString &path, qint64 maxBytes,
                const std::function<qint64(const QByteArray &read, qint64 size)> &usedLength)
{
    // Unbuffered: every read is large, and goes straight into the result.
    QFile file;
    if (std::optional<FileProblem> refused = openRegularFile(path, file, QIODevice::Unbuffered))
        return *refused;
    qint64 size = file.size();

    // The first step takes a whole small file; each later one at least
    // doubles what is held, so a large content takes few steps.
    constexpr qint64 FirstStep = 1024 * 1024;
    QByteArray bytes;
    qint64 wanted = 0;
    try {
        for (;;) {
            wanted = qBound<qint64>(0, usedLength(bytes, size), size);
            const qint64 held = bytes.size();
            if (wanted <= held)
                break;
            if (wanted > maxBytes) {
                return failed(
                    Kind::TooLarge, Reason::TooLarge, path,
                    QStringLiteral("its content takes at least the first %1 bytes of the file")
                            .arg(wanted)
                        + QStringLiteral(", more than the limit of %1 bytes").arg(maxBytes),
                    QString::number(maxBytes));
            }
            const qint64 until =
                qMin(qMin(size, maxBytes), qMax(wanted, qMax(2 * held, FirstStep)));
            if (!readOn(file, bytes, until))
                return systemRefused(Reason::CannotRead, path, QStringLiteral("cannot read: "),
                                     file);
            if (bytes.size() < until)
                size = bytes.size(); // the file got shorter meanwhile
        }
        bytes.truncate(qsizetype(wanted));
        // Bytes read behind the content are not kept alive with it.
        if (bytes.capacity() > bytes.size())
            bytes.squeeze();
    } catch (const std::bad_alloc &) {
        return failed(Kind::NoMemory, Reason::NoMemory, path,
                      QStringLiteral("not enough memory for %1 bytes of the file").arg(wanted));
    }
    return bytes;
}
