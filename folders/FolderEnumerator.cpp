/*
 * Reads a folder through a directory stream opened relative to a base descriptor. The constructor
 * either yields a stream or keeps the errno; without a stream, next() finds nothing. isDirectory()
 * speaks of the entry next() last reached, so it has to follow a successful next().
 */
#include "folders/FolderEnumerator.h"

#include "base/NativePath.h"
#include "base/PseudoFileSystems.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FolderEnumerator::FolderEnumerator(const std::u16string& folder) : FolderEnumerator(AT_FDCWD, pathToNative(folder))
{
}

FolderEnumerator::FolderEnumerator(int base, const std::string& name)
{
    // The flags opendir uses.
    const int descriptor = openat(base, name.c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        m_openError = errno;
        return;
    }
    // On success the stream owns the descriptor and closedir releases it; on failure it is still
    // ours to close.
    m_dir = fdopendir(descriptor);
    if (!m_dir) {
        // Saved before close, which may overwrite errno.
        m_openError = errno;
        close(descriptor);
    }
}

FolderEnumerator::~FolderEnumerator()
{
    if (m_dir)
        closedir(m_dir);
}

bool FolderEnumerator::next()
{
    if (!m_dir)
        return false;
    for (;;) {
        // A read error ends the listing just as the last entry does, and the null entry then makes
        // isDirectory() false.
        m_entry = readdir(m_dir);
        if (!m_entry)
            return false;
        const char* name = m_entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        m_name = pathFromNative(name);
        return true;
    }
}

bool FolderEnumerator::isDirectory() const
{
    if (!m_entry)
        return false;
    if (m_entry->d_type == DT_DIR)
        return true;
    // Links need their target examined, and some file systems report no type; other entries are
    // settled without a stat call.
    if (m_entry->d_type != DT_LNK && m_entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    if (fstatat(dirfd(m_dir), m_entry->d_name, &info, 0) != 0)
        return false;  // a broken link, or an entry gone meanwhile
    return S_ISDIR(info.st_mode);
}

bool FolderEnumerator::isOnPseudoFileSystem() const
{
    return m_dir && ::isOnPseudoFileSystem(dirfd(m_dir));
}

void FolderEnumerator::rewind()
{
    if (!m_dir)
        return;
    rewinddir(m_dir);
    // The old entry points into the stream's buffer and must not be used after rewinding.
    m_entry = nullptr;
}

FolderHandle FolderEnumerator::duplicateHandle() const
{
    if (!m_dir)
        return FolderHandle();
    // The duplicate outlives this enumerator; a failed fcntl gives -1, which the handle treats as
    // not open.
    return FolderHandle(fcntl(dirfd(m_dir), F_DUPFD_CLOEXEC, 0));
}

bool getFolderIdentity(int base, const std::string& name, FolderIdentity& identity)
{
    struct stat info {};
    if (fstatat(base, name.c_str(), &info, 0) != 0 || !S_ISDIR(info.st_mode))
        return false;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return true;
}
