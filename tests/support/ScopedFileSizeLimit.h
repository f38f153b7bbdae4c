#pragma once

#include <sys/resource.h>

// Limits the size of every file the process writes, for one test: a write past
// the limit fails part way, as on a full disk (the signal such a write raises
// is ignored meanwhile). The previous limit and signal action come back afterwards.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};
