#include "FolderEnumerator.h"

#include "NativePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFolderEnumerator::CFolderEnumerator(const std::u16string& folder) : CFolderEnumerator(AT_FDCWD, PathToNative(folder))
{
}

CFolderEnumerator::CFolderEnumerator(int base, const std::string& name)
{
    // The flags opendir uses.
    const int descriptor = openat(base, name.c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        m_openError = errno;
        return;
    }
    m_dir = fdopendir(descriptor);
    if (!m_dir) {
        m_openError = errno;
        close(descriptor);
    }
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

void CFolderEnumerator::Rewind()
{
    if (!m_dir)
        return;
    rewinddir(m_dir);
    m_entry = nullptr;
}

CFolderHandle CFolderEnumerator::DuplicateHandle() const
{
    if (!m_dir)
        return CFolderHandle();
    return CFolderHandle(fcntl(dirfd(m_dir), F_DUPFD_CLOEXEC, 0));
}

bool GetFolderIdentity(int base, const std::string& name, FolderIdentity& identity)
{
    struct stat info {};
    if (fstatat(base, name.c_str(), &info, 0) != 0 || !S_ISDIR(info.st_mode))
        return false;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return true;
}
