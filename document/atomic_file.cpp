#include "atomic_file.h"

#include <QSaveFile>

QString WriteFileAtomically(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered, a short write (file size limit, full disk) shows in the
    // count that write() returns; through Qt's buffer commit() could still
    // report success and put a truncated file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("cannot create: ") + file.errorString();
    qsizetype written = 0;
    while (written < bytes.size()) {
        // After a short write the next call reports the reason.
        const qint64 r = file.write(bytes.data() + written, bytes.size() - written);
        if (r <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return QStringLiteral("cannot write: ") + reason;
        }
        written += qsizetype(r);
    }
    if (!file.commit())
        return QStringLiteral("cannot write: ") + file.errorString();
    return QString();
}
