/*
 * Holds the recent folders in memory and writes the whole list back after each change.
 */
#include "app/RecentFolders.h"

#include "app/AppSettings.h"

#include <algorithm>

RecentFolders::RecentFolders()
    : m_entries(readRecentFolders())
{
    // A longer stored list loses its tail here; the store itself shrinks at the next write.
    if (m_entries.size() > kMaxCount)
        m_entries.resize(kMaxCount);
}

void RecentFolders::remember(const RecentFolder& folder)
{
    remember(std::vector<RecentFolder>{folder});
}

void RecentFolders::remember(const std::vector<RecentFolder>& folders)
{
    for (const RecentFolder& folder : folders) {
        // Erasing first makes a known path move: remembering B in A, B gives B, A.
        std::erase_if(m_entries, [&](const RecentFolder& entry) { return entry.path == folder.path; });
        m_entries.insert(m_entries.begin(), folder);
        if (m_entries.size() > kMaxCount)
            m_entries.resize(kMaxCount);
    }
    writeRecentFolders(m_entries);
}

void RecentFolders::forget(const std::u16string& path)
{
    std::erase_if(m_entries, [&](const RecentFolder& entry) { return entry.path == path; });
    writeRecentFolders(m_entries);
}
