#include "atomic_file.h"

#include "checked_write.h"

#include <QFileInfo>
#include <QSaveFile>

#include <new>

#ifdef Q_OS_UNIX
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
        return FileProblem{FileProblem::Kind::NoMemory, file.fileName(),
                           QStringLiteral("not enough memory for a write buffer")};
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

FileResult<void> writeAtomically(const QString &path, const std::vector<QByteArrayView> &pieces);

} // namespace

FileResult<void> writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    return writeFileAtomically(path, std::vector<QByteArrayView>{bytes});
}

FileResult<void> writeFileAtomically(const QString &path, const std::vector<QByteArrayView> &pieces)
{
    const FileResult<void> written = writeAtomically(path, pieces);
    if (written)
        return written;
    // Every way a write fails is one reason to the user, or no memory.
    FileProblem problem = written.problem();
    problem.reason = problem.kind == FileProblem::Kind::NoMemory ? FileProblem::Reason::NoMemory
                                                                 : FileProblem::Reason::CannotWrite;
    return problem;
}

namespace {

FileResult<void> writeAtomically(const QString &path, const std::vector<QByteArrayView> &pieces)
{
    // The new file is renamed over the old one: a pipe, device or socket
    // would be replaced by a regular file, and a folder cannot be.
    const QFileInfo target(path);
    if (target.isDir())
        return FileProblem{FileProblem::Kind::CannotOpen, path,
                           QStringLiteral("cannot write: it is a folder")};
    if (target.exists() && !target.isFile())
        return FileProblem{
            FileProblem::Kind::CannotOpen, path,
            QStringLiteral(
                "cannot write: not a regular file (a pipe, socket or device); left as it is")};

    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileProblem{FileProblem::Kind::CannotOpen, path,
                           QStringLiteral("cannot create: ") + file.errorString()};
    // The owner first: a change of owner may clear mode bits.
    if (target.exists())
        keepOwnerAndGroup(file, target);
    if (target.exists() && !file.setPermissions(modeBits(target.permissions()))) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileProblem{FileProblem::Kind::CannotOpen, path,
                           QStringLiteral("cannot give the new file the old one's permissions: ")
                               + reason};
    }
    const FileResult<void> written = writePieces(file, pieces);
    if (!written) {
        file.cancelWriting();
        return FileProblem{written.problem().kind, path,
                           QStringLiteral("cannot write: ") + written.problem().problem};
    }
    if (!file.commit())
        return FileProblem{FileProblem::Kind::CannotOpen, path,
                           QStringLiteral("cannot write: ") + file.errorString()};
    return {};
}

} // namespace
