/*
 * Claims a name and fills the new file in one call, telling a taken name apart from other failures
 * so that keepDrawingCopy() can go on to its next name; reason is left alone then.
 */
#include "new_private_file.h"

#include "checked_write.h"

#include <QFile>
#include <QFileInfo>

NewFileCreation createNewPrivateFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    QFile file(path);
    // NewOnly fails when the name exists, without following a link there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QFileInfo info(path);
        // exists() follows a link, so a dangling one is only noticed through isSymLink().
        if (info.exists() || info.isSymLink())
            return NewFileCreation::NameTaken;
        *reason = file.errorString();
        return NewFileCreation::Failed;
    }
    const FileResult<void> written = writeEveryByte(file, bytes);
    if (!written) {
        *reason = written.problem().problem;
        file.close();
        file.remove();
        return NewFileCreation::Failed;
    }
    file.close();
    return NewFileCreation::Created;
}
