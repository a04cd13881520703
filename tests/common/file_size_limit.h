#pragma once

#include <sys/resource.h>

// While it exists, files this process writes cannot grow beyond maxBytes:
// a write past the limit fails part-way, as on a full disk. The process
// must ignore SIGXFSZ, as the programs do through ignoreFileSizeSignal(),
// or that first write past the limit ends it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t maxBytes)
    {
        m_active = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        rlimit limited = m_saved;
        limited.rlim_cur = maxBytes;
        m_active = m_active && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_saved);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set; the test must not go on then.
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
};
