/*
 * Writes bytes to a new file that only its owner can use, and deletes it once. The constructor
 * derives names from the current second and passes them one by one to CreateNewFile, whose three
 * results steer the loop: keep the path, try the next number, or throw. Deletion goes through
 * remove(), which a caller may use early and the destructor calls in any case.
 */
#include "images/temp_bitmap_file.h"

#include "images/image_file_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <QFileInfo>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// NameTaken is kept apart from Failed because another number can cure it, while a failure such as
// a missing folder ends the search.
enum class Creation { Created, NameTaken, Failed };

// Creates the file only if nothing has its name yet (a link, even a dangling
// one, counts), readable and writable by its owner only, and writes the
// bytes. On failure a half-written file is removed and reason says why.
Creation CreateNewFile(const QString &path, const QByteArray &bytes, QString *reason)
{
#ifdef Q_OS_WIN
    QFile file(path);
    // NewOnly makes the open itself fail on an existing file, so there is no gap between a check
    // and the creation.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // The failed open does not say whether the name was the cause, so the path is looked at
        // afterwards. exists() follows links and is false for a dangling one, hence the second
        // test.
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink())
            return Creation::NameTaken;
        *reason = file.errorString();
        return Creation::Failed;
    }
    // QFile buffers, so write() can report the full count before the bytes reach the system;
    // flush() brings out an error such as a full disk.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *reason = file.errorString();
        // Comes after errorString() was read, since closing clears the error.
        file.close();
        file.remove();
        return Creation::Failed;
    }
    file.close();
    return Creation::Created;
#else
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL with O_CREAT checks and creates in one step and does not follow a link at the path.
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return Creation::NameTaken;
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return Creation::Failed;
    }
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    // write() may take fewer bytes than offered: of 3000 with 2000 taken, the next round offers
    // the last 1000. An interrupted call is repeated with nothing advanced, and empty bytes skip
    // the loop and leave an empty file.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno, so EIO supplies the reason; going on instead could loop
        // forever.
        if (written <= 0) {
            *reason = QString::fromLocal8Bit(std::strerror(written < 0 ? errno : EIO));
            ::close(fd);
            ::unlink(native.constData());
            return Creation::Failed;
        }
        data += written;
        left -= written;
    }
    // Some file systems report a write error only on closing, so the file counts as created only
    // after this succeeds.
    if (::close(fd) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(native.constData());
        return Creation::Failed;
    }
    return Creation::Created;
#endif
}

} // namespace

TempBitmapFile::TempBitmapFile(const QString &folder, const QByteArray &bytes)
{
    const QDir dir(folder);
    const qint64 first = QDateTime::currentSecsSinceEpoch();
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const QString path =
            dir.filePath(QStringLiteral("hdwk%1.bmp").arg(first + attempt));
        QString reason;
        switch (CreateNewFile(path, bytes, &reason)) {
        case Creation::Created:
            m_path = path;
            return;
        // continue acts on the for loop, not the switch, so the next number is tried.
        case Creation::NameTaken:
            continue;
        case Creation::Failed:
            throw ImageFileError(
                QStringLiteral("Cannot write the temporary bitmap file \"%1\": %2")
                    .arg(QDir::toNativeSeparators(path), reason)
                    .toStdString());
        }
    }
    throw ImageFileError(
        QStringLiteral("No free name for a temporary bitmap file in \"%1\": "
                       "hdwk%2.bmp to hdwk%3.bmp all exist")
            .arg(QDir::toNativeSeparators(dir.absolutePath()), QString::number(first),
                 QString::number(first + MaxAttempts - 1))
            .toStdString());
}

TempBitmapFile::~TempBitmapFile()
{
    remove();
}

void TempBitmapFile::remove()
{
    // After an early remove() the destructor does nothing, so a file that has since been given the
    // same name is left alone.
    if (m_removed)
        return;
    m_removed = true;
    QFile::remove(m_path);
}
