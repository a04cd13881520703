#include "atomic_file.h"

#include "checked_write.h"

#include <QFileInfo>
#include <QSaveFile>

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

} // namespace

QString writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    return writeFileAtomically(path, std::vector<QByteArrayView>{bytes});
}

QString writeFileAtomically(const QString &path, const std::vector<QByteArrayView> &pieces)
{
    // The new file is renamed over the old one: a pipe, device or socket
    // would be replaced by a regular file, and a folder cannot be.
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("cannot write: it is a folder");
    if (target.exists() && !target.isFile())
        return QStringLiteral("cannot write: not a regular file (a pipe, socket or device); left as it is");

    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("cannot create: ") + file.errorString();
    if (target.exists() && !file.setPermissions(modeBits(target.permissions()))) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("cannot give the new file the old one's permissions: ") + reason;
    }
    for (const QByteArrayView bytes : pieces) {
        const QString problem = writeEveryByte(file, bytes);
        if (!problem.isEmpty()) {
            file.cancelWriting();
            return QStringLiteral("cannot write: ") + problem;
        }
    }
    if (!file.commit())
        return QStringLiteral("cannot write: ") + file.errorString();
    return QString();
}
