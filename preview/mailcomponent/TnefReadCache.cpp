/*
 * Live caches on a thread form a chain through m_previous, and the innermost one, t_cache, alone
 * answers find and keep.
 */
#include "preview/mailcomponent/TnefReadCache.h"

namespace {
thread_local TnefReadCache* t_cache = nullptr;
}

TnefReadCache::TnefReadCache() : m_previous(t_cache)
{
    t_cache = this;
}

TnefReadCache::~TnefReadCache()
{
    t_cache = m_previous;
}

const TnefReader::Content* TnefReadCache::find(const std::string& tnefBytes)
{
    if (!t_cache)
        return nullptr;
    for (const Entry& entry : t_cache->m_entries) {
        // The pointer holds only until the next keep, whose push_back can move the entries.
        if (entry.tnefBytes == tnefBytes)
            return &entry.content;
    }
    return nullptr;
}

void TnefReadCache::keep(const std::string& tnefBytes, const TnefReader::Content& content)
{
    if (t_cache)
        t_cache->m_entries.push_back({tnefBytes, content});
}
