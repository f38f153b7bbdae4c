#include "FolderEnumerator.h"

#include "NativePath.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

CFolderEnumerator::CFolderEnumerator(const std::u16string& folder)
{
    m_dir = opendir(PathToNative(folder).c_str());
}

CFolderEnumerator::~CFolderEnumerator()
{
    if (m_dir)
        closedir(m_dir);
}

bool CFolderEnumerator::Next()
{
    if (!m_dir)
        return false;
    for (;;) {
        m_entry = readdir(m_dir);
        if (!m_entry)
            return false;
        const char* name = m_entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        m_name = PathFromNative(name);
        return true;
    }
}

bool CFolderEnumerator::IsDirectory() const
{
    if (!m_entry)
        return false;
    if (m_entry->d_type == DT_DIR)
        return true;
    if (m_entry->d_type != DT_LNK && m_entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    if (fstatat(dirfd(m_dir), m_entry->d_name, &info, 0) != 0)
        return false;  // a broken link, or an entry gone meanwhile
    return S_ISDIR(info.st_mode);
}

bool GetFolderIdentity(const std::u16string& path, FolderIdentity& identity)
{
    struct stat info {};
    if (stat(PathToNative(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return true;
}
