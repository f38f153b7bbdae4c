#pragma once

#include <cstdint>
#include <string>

#include <dirent.h>

// The entries of one folder in the order the file system gives them, without
// "." and "..". A folder that cannot be opened has no entries.
class CFolderEnumerator {
public:
    explicit CFolderEnumerator(const std::u16string& folder);
    ~CFolderEnumerator();
    CFolderEnumerator(const CFolderEnumerator&) = delete;
    CFolderEnumerator& operator=(const CFolderEnumerator&) = delete;

    bool IsOpen() const { return m_dir != nullptr; }
    bool Next();
    const std::u16string& Name() const { return m_name; }
    // Follows links: a link to a folder is a folder, a broken link a file.
    bool IsDirectory() const;

private:
    DIR* m_dir = nullptr;
    const dirent* m_entry = nullptr;
    std::u16string m_name;
};

// Device and inode of a folder (links followed); false when it cannot be examined.
struct FolderIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};
bool GetFolderIdentity(const std::u16string& path, FolderIdentity& identity);
