#include "atomic_file.h"

#include "checked_write.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <memory>
#include <new>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The permission bits of the file itself. QFileInfo's "User" flags say what
// this process may do (root may write anything); copied onto a new file
// they would add rights the old file never gave.
QFileDevice::Permissions modeBits(QFileDevice::Permissions permissions)
{
    return permissions
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
           | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Writes the pieces one after the other in few large writes: small ones
// are gathered in a buffer of at most a mebibyte (each write costs the file
// system a fixed amount, a mebibyte is nothing beside a large file), large
// ones written as they are.
FileResult<void> writePieces(QFileDevice &file, const std::vector<QByteArrayView> &pieces)
{
    constexpr qsizetype BufferSize = 1024 * 1024;
    qsizetype total = 0;
    for (const QByteArrayView bytes : pieces)
        total += bytes.size();
    QByteArray buffer;
    try {
        buffer.reserve(qMin(BufferSize, total));
    } catch (const std::bad_alloc &) {
        FileProblem problem{FileProblem::Kind::NoMemory, file.fileName(),
                            QStringLiteral("not enough memory for a write buffer")};
        problem.reason = FileProblem::Reason::NoMemory;
        return problem;
    }
    for (const QByteArrayView bytes : pieces) {
        if (buffer.size() + bytes.size() > BufferSize && !buffer.isEmpty()) {
            const FileResult<void> written = writeEveryByte(file, buffer);
            if (!written)
                return written;
            buffer.resize(0); // keeps its room
        }
        if (bytes.size() >= BufferSize) {
            const FileResult<void> written = writeEveryByte(file, bytes);
            if (!written)
                return written;
            continue;
        }
        buffer.append(bytes);
    }
    return writeEveryByte(file, buffer);
}

// Gives the new file the old one's owner and group, as far as the system
// lets this process: root may give any, others may give a group they
// belong to while the owner stays theirs. Where it refuses, the file keeps
// the writer's own; nothing fails for that. Qt has no call that changes an
// owner; on Windows the new file takes the folder's default access rules.
void keepOwnerAndGroup(QSaveFile &file, const QFileInfo &target)
{
#ifdef Q_OS_UNIX
    const int fd = file.handle();
    const uid_t owner = uid_t(target.ownerId());
    const gid_t group = gid_t(target.groupId());
    if (fd < 0 || ::fchown(fd, owner, group) == 0)
        return;
    const int groupOnly = ::fchown(fd, uid_t(-1), group);
    Q_UNUSED(groupOnly); // refused too: the writer's group stays
#else
    Q_UNUSED(file);
    Q_UNUSED(target);
#endif
}

// A problem the system reported, in its words, after what was being done.
FileProblem systemRefused(const QString &path, const QString &doing, const QString &systemReason)
{
    FileProblem problem{FileProblem::Kind::CannotOpen, path, doing + systemReason};
    problem.reason = FileProblem::Reason::CannotWrite;
    problem.systemReason = systemReason;
    return problem;
}

// Why the existing file at path may not be written, in the system's words
// as Qt gives them for a refused open; empty when it may. QSaveFile refuses
// such a file with a sentence of its own that names the file again and
// gives no reason.
QString whyNotWritable(const QString &path)
{
#ifdef Q_OS_UNIX
    // By the effective ids, as an open for writing would be checked.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0)
        return qt_error_string(errno);
#else
    Q_UNUSED(path);
#endif
    return QString();
}

// Writes the pieces in full to file, a new file beside path that replaces
// it once committed; on failure the new file is dropped.
FileResult<void> writeBeside(const QString &path, const std::vector<QByteArrayView> &pieces,
                             QSaveFile &file)
{
    // The new file is renamed over the old one: a pipe, device or socket
    // would be replaced by a regular file, and a folder cannot be.
    const QFileInfo target(path);
    const auto notRegular = [&path](const QString &problem) {
        FileProblem refused{FileProblem::Kind::CannotOpen, path, problem};
        refused.reason = FileProblem::Reason::NotRegularFile;
        return refused;
    };
    if (target.isDir())
        return notRegular(QStringLiteral("cannot write: it is a folder"));
    if (target.exists() && !target.isFile())
        return notRegular(QStringLiteral(
            "cannot write: not a regular file (a pipe, socket or device); left as it is"));
    if (target.exists()) {
        const QString refused = whyNotWritable(path);
        if (!refused.isEmpty())
            return systemRefused(path, QStringLiteral("cannot write: "), refused);
    }

    file.setFileName(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return systemRefused(path, QStringLiteral("cannot create: "), file.errorString());
    // The owner first: a change of owner may clear mode bits.
    if (target.exists())
        keepOwnerAndGroup(file, target);
    if (target.exists() && !file.setPermissions(modeBits(target.permissions()))) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return systemRefused(
            path, QStringLiteral("cannot give the new file the old one's permissions: "), reason);
    }
    const FileResult<void> written = writePieces(file, pieces);
    if (!written) {
        file.cancelWriting();
        FileProblem problem = written.problem();
        problem.path = path;
        problem.problem = QStringLiteral("cannot write: ") + problem.problem;
        return problem;
    }
    return {};
}

} // namespace

FileResult<void> writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    return writeFileAtomically(path, std::vector<QByteArrayView>{bytes});
}

FileResult<void> writeFileAtomically(const QString &path, const std::vector<QByteArrayView> &pieces)
{
    QSaveFile file;
    const FileResult<void> written = writeBeside(path, pieces, file);
    if (!written)
        return written;
    if (!file.commit())
        return systemRefused(path, QStringLiteral("cannot write: "), file.errorString());
    return {};
}

FileResult<void> writeFilesAtomically(const std::vector<FileToWrite> &files)
{
    // QSaveFile can be neither copied nor moved; each dropped uncommitted
    // removes its new file.
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const FileToWrite &f : files) {
        written.push_back(std::make_unique<QSaveFile>());
        const FileResult<void> status = writeBeside(f.path, {f.bytes}, *written.back());
        if (!status)
            return status;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!written[i]->commit())
            return systemRefused(files[i].path, QStringLiteral("cannot write: "),
                                 written[i]->errorString());
    }
    return {};
}
