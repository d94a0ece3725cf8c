#pragma once

// A limit on the size of the files this process writes, for as long as it lives:
// a write past it fails part-way with "File too large", as on a full disk, and
// even for root. The signal such a write raises would end the test, so it is
// ignored meanwhile. POSIX only: where there is no such limit, the class is not
// there either (test for DROPVANE_HAS_FILE_SIZE_LIMIT).

#include <QtGlobal>

#ifdef Q_OS_UNIX
#define DROPVANE_HAS_FILE_SIZE_LIMIT 1

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_active = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_active = m_active && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Whether the limit is in force; check it before relying on a failure.
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_active = false;
};
#endif
