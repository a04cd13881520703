#include "regular_file_read.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

RegularFileRead failed(RegularFileRead::Outcome outcome, const QString &problem)
{
    RegularFileRead result;
    result.outcome = outcome;
    result.problem = problem;
    return result;
}

QString grewPastLimit(qint64 maxBytes)
{
    return QStringLiteral("the file grew past the limit of %1 bytes while it was read").arg(maxBytes);
}

} // namespace

RegularFileRead readRegularFile(const QString &path, qint64 maxBytes)
{
    return readRegularFile(path, maxBytes, nullptr);
}

RegularFileRead readRegularFile(const QString &path, qint64 maxBytes,
                                const std::function<qint64(QFile &file, qint64 size)> &usedLength)
{
    using Outcome = RegularFileRead::Outcome;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return failed(Outcome::CannotOpen, QStringLiteral("cannot open: not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(Outcome::CannotOpen, QStringLiteral("cannot open: ") + file.errorString());
    const qint64 size = file.size();
    const qint64 wanted = usedLength ? qBound<qint64>(0, usedLength(file, size), size) : size;
    if (wanted > maxBytes) {
        const QString what = usedLength ? QStringLiteral("its content takes the first %1 bytes of the file")
                                        : QStringLiteral("the file is %1 bytes");
        return failed(Outcome::TooLarge, what.arg(wanted)
                          + QStringLiteral(", more than the limit of %1 bytes").arg(maxBytes));
    }

    RegularFileRead result;
    try {
        result.bytes.resize(qsizetype(wanted));
        if (!file.seek(0))
            return failed(Outcome::CannotOpen, QStringLiteral("cannot read: ") + file.errorString());
        qsizetype got = 0;
        while (got < result.bytes.size()) {
            const qint64 r = file.read(result.bytes.data() + got, result.bytes.size() - got);
            if (r < 0)
                return failed(Outcome::CannotOpen, QStringLiteral("cannot read: ") + file.errorString());
            if (r == 0)
                break; // the file got shorter meanwhile
            got += qsizetype(r);
        }
        result.bytes.truncate(got);
        // Bytes beyond the size first seen: the file grew, or reports no
        // size (as files under /proc do). Read on up to one byte past the
        // limit, in small steps.
        if (!usedLength && got == size) {
            char chunk[4096];
            for (;;) {
                const qint64 room = maxBytes + 1 - result.bytes.size();
                if (room <= 0)
                    return failed(Outcome::TooLarge, grewPastLimit(maxBytes));
                const qint64 r = file.read(chunk, qMin<qint64>(qint64(sizeof chunk), room));
                if (r < 0)
                    return failed(Outcome::CannotOpen, QStringLiteral("cannot read: ") + file.errorString());
                if (r == 0)
                    break;
                result.bytes.append(chunk, qsizetype(r));
            }
        }
    } catch (const std::bad_alloc &) {
        return failed(Outcome::NoMemory,
                      QStringLiteral("not enough memory for %1 bytes of the file").arg(wanted));
    }
    return result;
}
