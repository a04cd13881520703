#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h> // makedev; elsewhere in sys/types.h
#endif
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

// Files that are neither regular files nor folders, for tests that check
// they are refused and left alone. POSIX only: elsewhere MakeSpecialFile
// fails with a reason the test can QSKIP with.
enum class SpecialFile { Fifo, Socket, Device };

inline const char *SpecialFileName(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::Fifo:
        return "fifo";
    case SpecialFile::Socket:
        return "socket";
    case SpecialFile::Device:
        return "device";
    }
    return "";
}

// Creates one at path; on failure returns false with why set. A device node
// is a character device with the numbers of /dev/null and needs the right
// to create device nodes.
inline bool MakeSpecialFile(const QString &path, SpecialFile kind, QString *why)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    int result = -1;
    switch (kind) {
    case SpecialFile::Fifo:
        result = ::mkfifo(native.constData(), 0666);
        break;
    case SpecialFile::Device:
        result = ::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3));
        break;
    case SpecialFile::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (std::size_t(native.size()) >= sizeof address.sun_path) {
            *why = QStringLiteral("socket path too long");
            return false;
        }
        std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            break;
        result = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        const int saved = errno;
        ::close(fd); // the socket file stays until it is removed
        errno = saved;
        break;
    }
    }
    if (result != 0)
        *why = QStringLiteral("cannot make a %1: %2")
                   .arg(QLatin1String(SpecialFileName(kind)),
                        QString::fromLocal8Bit(std::strerror(errno)));
    return result == 0;
#else
    Q_UNUSED(path);
    Q_UNUSED(kind);
    *why = QStringLiteral("FIFOs, sockets and device nodes are made with POSIX calls");
    return false;
#endif
}

// True while path is still the kind of special file it was made as.
inline bool IsSpecialFile(const QString &path, SpecialFile kind)
{
#ifdef Q_OS_UNIX
    struct stat st
    { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    switch (kind) {
    case SpecialFile::Fifo:
        return S_ISFIFO(st.st_mode);
    case SpecialFile::Socket:
        return S_ISSOCK(st.st_mode);
    case SpecialFile::Device:
        return S_ISCHR(st.st_mode);
    }
    return false;
#else
    Q_UNUSED(path);
    Q_UNUSED(kind);
    return false;
#endif
}

// Files a reader that reads to the end must refuse before it starts: a
// FIFO nobody writes to would stall it, a link to /dev/zero would fill the
// memory.
enum class EndlessFile { Fifo, ZeroLink };

// Makes one at path. False with why set where this system cannot have it
// (no FIFOs, no /dev/zero), for the test to QSKIP with; a link that cannot
// be made is a broken fixture and ends the run.
inline bool makeEndlessFile(const QString &path, EndlessFile kind, QString *why)
{
    if (kind == EndlessFile::Fifo)
        return MakeSpecialFile(path, SpecialFile::Fifo, why);
    const QString zero = QStringLiteral("/dev/zero");
    if (!QFileInfo::exists(zero)) {
        *why = QStringLiteral("no /dev/zero here");
        return false;
    }
    if (!QFile::link(zero, path))
        qFatal("cannot link %s to /dev/zero", qPrintable(path));
    return true;
}
