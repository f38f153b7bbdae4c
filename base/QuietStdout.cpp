/*
 * Swaps descriptor 1 for /dev/null and back, flushing stdio before each swap so that buffered text
 * reaches its intended target; if open or dup fails, output stays as it was.
 */
#include "base/QuietStdout.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

QuietStdout::QuietStdout()
{
    std::fflush(stdout);
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing < 0)
        return;
    m_savedStdout = ::dup(STDOUT_FILENO);
    if (m_savedStdout >= 0)
        ::dup2(nothing, STDOUT_FILENO);
    ::close(nothing);
}

QuietStdout::~QuietStdout()
{
    if (m_savedStdout < 0)
        return;
    std::fflush(stdout);
    ::dup2(m_savedStdout, STDOUT_FILENO);
    ::close(m_savedStdout);
}
