/*
 * Swaps TZ and calls tzset so that the C time functions notice.
 */
#include "tests/support/ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>

ScopedTimeZone::ScopedTimeZone(const char* rules)
{
    // Copied, because setenv may invalidate the pointer.
    if (const char* old = std::getenv("TZ"))
        m_previous = old;
    setenv("TZ", rules, 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_previous)
        setenv("TZ", m_previous->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
