#pragma once

#include "folders/FolderHandle.h"

#include <cstdint>
#include <string>

#include <dirent.h>

// The entries of one folder in the order the file system gives them, without
// "." and "..". A folder that cannot be opened has no entries.
class FolderEnumerator {
public:
    explicit FolderEnumerator(const std::u16string& folder);
    // `name` (file-system bytes) inside the open folder `base`; with AT_FDCWD
    // `name` may be a full path. Through a folder's handle a subfolder opens
    // however long its full path has grown.
    FolderEnumerator(int base, const std::string& name);
    ~FolderEnumerator();
    FolderEnumerator(const FolderEnumerator&) = delete;
    FolderEnumerator& operator=(const FolderEnumerator&) = delete;

    bool isOpen() const { return m_dir != nullptr; }
    int openError() const { return m_openError; }  // errno of a failed open, else 0
    bool next();
    const std::u16string& name() const { return m_name; }
    // Follows links: a link to a folder is a folder, a broken link a file.
    bool isDirectory() const;
    // True when the open folder lies on one of the kernel's pseudo file systems.
    bool isOnPseudoFileSystem() const;
    // Back to the first entry.
    void rewind();
    // A handle of its own on this folder, for opening entries relative to it.
    FolderHandle duplicateHandle() const;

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
bool getFolderIdentity(int base, const std::string& name, FolderIdentity& identity);
