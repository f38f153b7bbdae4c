#pragma once

#include "FolderHandle.h"

#include <cstdint>
#include <string>

#include <dirent.h>

// The entries of one folder in the order the file system gives them, without
// "." and "..". A folder that cannot be opened has no entries.
class CFolderEnumerator {
public:
    explicit CFolderEnumerator(const std::u16string& folder);
    // `name` (file-system bytes) inside the open folder `base`; with AT_FDCWD
    // `name` may be a full path. Through a folder's handle a subfolder opens
    // however long its full path has grown.
    CFolderEnumerator(int base, const std::string& name);
    ~CFolderEnumerator();
    CFolderEnumerator(const CFolderEnumerator&) = delete;
    CFolderEnumerator& operator=(const CFolderEnumerator&) = delete;

    bool IsOpen() const { return m_dir != nullptr; }
    int OpenError() const { return m_openError; }  // errno of a failed open, else 0
    bool Next();
    const std::u16string& Name() const { return m_name; }
    // Follows links: a link to a folder is a folder, a broken link a file.
    bool IsDirectory() const;
    // Back to the first entry.
    void Rewind();
    // A handle of its own on this folder, for opening entries relative to it.
    CFolderHandle DuplicateHandle() const;

private:
    DIR* m_dir = nullptr;
    int m_openError = 0;
    const dirent* m_entry = nullptr;
    std::u16string m_name;
};

// Device and inode of a folder (links followed); false when it cannot be examined.
struct FolderIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};
// `name` inside the open folder `base`, or with AT_FDCWD a path.
bool GetFolderIdentity(int base, const std::string& name, FolderIdentity& identity);
