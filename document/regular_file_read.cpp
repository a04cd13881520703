#include "document/regular_file_read.h"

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

RegularFileRead ReadRegularFile(const QString &path, qint64 maxBytes)
{
    using Outcome = RegularFileRead::Outcome;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return failed(Outcome::CannotOpen, QStringLiteral("cannot open: not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(Outcome::CannotOpen, QStringLiteral("cannot open: ") + file.errorString());
    const qint64 size = file.size();
    if (size > maxBytes) {
        return failed(Outcome::TooLarge,
                      QStringLiteral("the file is %1 bytes, more than the limit of %2 bytes")
                          .arg(QString::number(size), QString::number(maxBytes)));
    }

    RegularFileRead result;
    try {
        result.bytes.resize(qsizetype(size));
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
        if (got == size) {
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
                      QStringLiteral("not enough memory for the %1-byte file").arg(size));
    }
    return result;
}
