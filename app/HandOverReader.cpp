/*
 * Splits the incoming bytes at each NUL into paths, and carries an unfinished path and its started
 * flag over to the next call, so a piece may end anywhere, even inside a path.
 */
#include "app/HandOverReader.h"

#include "base/NativePath.h"

#include <cstring>

bool HandOverReader::take(const char* bytes, std::size_t size)
{
    std::size_t at = 0;
    while (!m_complete && at < size) {
        const void* found = std::memchr(bytes + at, '\0', size - at);
        const std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : size;
        const bool kept = m_paths.size() < kMaxPaths;
        if (kept)
            m_current.append(bytes + at, end - at);
        // Set even for a path beyond the limit, whose bytes are not stored: judged by m_current
        // alone, it would look like the empty entry that ends the message.
        m_currentStarted = m_currentStarted || end > at;
        if (!found)
            break;
        if (!m_currentStarted) {
            m_complete = true;  // the empty entry ends the message
        } else if (kept) {
            m_paths.push_back(pathFromNative(m_current));
        } else {
            ++m_leftOut;
        }
        m_current.clear();
        m_currentStarted = false;
        at = end + 1;
    }
    return m_complete;
}
