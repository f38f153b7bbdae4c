#pragma once

#include <string>
#include <vector>

// One folder the user added, with the display hierarchy it had.
struct RecentFolder {
    std::u16string path;
    std::u16string hierarchy;
    bool operator==(const RecentFolder&) const = default;
};

// "Recent Folders": the last ten folders added, newest first, each path once,
// kept in the per-user settings store (see AppSettings) after every change.
class RecentFolders {
public:
    static constexpr size_t kMaxCount = 10;

    // Read from the settings.
    RecentFolders();

    const std::vector<RecentFolder>& entries() const { return m_entries; }
    // Puts the folder first; an entry of the same path goes, and the oldest beyond ten.
    void remember(const RecentFolder& folder);
    // The same for several folders added at once, in order (the last one ends first); one write.
    void remember(const std::vector<RecentFolder>& folders);
    void forget(const std::u16string& path);

private:
    std::vector<RecentFolder> m_entries;
};
