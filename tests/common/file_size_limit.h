#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include <cstdint>

// While it exists, files this process writes cannot grow beyond maxBytes:
// a write past the limit fails part-way, as on a full disk. The process
// must ignore SIGXFSZ, as the programs do through ignoreFileSizeSignal(),
// or that first write past the limit ends it. Only POSIX systems have such a
// limit: elsewhere it is never active, and the tests skip with reason().
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::uint64_t maxBytes)
    {
#ifdef Q_OS_UNIX
        m_active = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        rlimit limited = m_saved;
        limited.rlim_cur = rlim_t(maxBytes);
        m_active = m_active && setrlimit(RLIMIT_FSIZE, &limited) == 0;
#else
        Q_UNUSED(maxBytes);
#endif
    }
    ~FileSizeLimit()
    {
#ifdef Q_OS_UNIX
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_saved);
#endif
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set; the test must not go on then.
    bool active() const
    {
        return m_active;
    }
    // Why a test that needs the limit cannot run here.
    static const char *reason()
    {
        return "a file-size limit (RLIMIT_FSIZE) needs a POSIX system";
    }
    static bool available()
    {
#ifdef Q_OS_UNIX
        return true;
#else
        return false;
#endif
    }

private:
#ifdef Q_OS_UNIX
    rlimit m_saved{};
#endif
    bool m_active = false;
};
