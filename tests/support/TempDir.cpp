/*
 * Gives a test its own folder under the system's temporary folder and removes the tree afterwards.
 * Files and folders are made from paths that join builds on m_path. Deep trees are different:
 * makeDeepChain and removeInside go from folder to folder with the *at calls, so the system only
 * ever sees one name at a time and the path length limit does not apply.
 */
#include "tests/support/TempDir.h"

#include "base/NativePath.h"
#include "base/Text.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empties the open folder `folder` through handles, so no path grows long;
// links are removed, never followed, and folders get back the permissions a
// test took away.
void removeInside(int folder)
{
    std::vector<std::string> names;
    // closedir also closes the handle it was given, so the listing works on a duplicate and
    // `folder` stays open for the calls below.
    const int own = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (DIR* dir = own >= 0 ? fdopendir(own) : nullptr) {
        while (const dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        closedir(dir);
    } else if (own >= 0) {
        ::close(own);
    }
    // The names were gathered first, so nothing is deleted while the folder is being listed.
    for (const std::string& name : names) {
        struct stat info {};
        // Without following links, a link to a folder is no folder here and is unlinked itself.
        if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode)) {
            unlinkat(folder, name.c_str(), 0);
            continue;
        }
        // Has to come before openat, which fails on a folder whose read permission was taken away.
        fchmodat(folder, name.c_str(), 0700, 0);
        const int subfolder = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (subfolder >= 0) {
            removeInside(subfolder);
            ::close(subfolder);
        }
        unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
}

}  // namespace

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zoztest-XXXXXX").string();
    // mkdtemp replaces the X characters in place. If it fails, m_path stays empty and the
    // destructor has nothing to remove.
    if (mkdtemp(pattern.data()))
        m_path = pattern;
}

TempDir::~TempDir()
{
    if (m_path.empty())
        return;
    chmod(m_path.c_str(), 0700);
    const int folder = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        removeInside(folder);
        ::close(folder);
    }
    // rmdir removes only an empty folder, so the contents must be gone by now.
    rmdir(m_path.c_str());
}

std::u16string TempDir::path16() const
{
    return pathFromNative(m_path);
}

std::string TempDir::join(std::string_view relative) const
{
    return m_path + "/" + std::string(relative);
}

std::string TempDir::write(std::string_view relative, std::string_view bytes) const
{
    const std::filesystem::path path = join(relative);
    std::filesystem::create_directories(path.parent_path());
    // The stream closes on return, so the bytes are written out before the caller uses the path.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::string TempDir::makeDir(std::string_view relative) const
{
    const std::string path = join(relative);
    std::filesystem::create_directories(path);
    return path;
}

std::vector<std::string> TempDir::makeDeepChain(std::string_view relative, const std::string& name, int depth,
                                                const std::set<int>& fileLevels, const std::string& fileName,
                                                std::string_view bytes) const
{
    std::vector<std::string> paths;
    std::string path = makeDir(relative);
    int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 1; level <= depth && folder >= 0; ++level) {
        mkdirat(folder, name.c_str(), 0755);
        const int next = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(folder);
        // Only the newest folder stays open, so a deep chain does not use up the file handles.
        // `path` grows merely as text for the result and is not opened again.
        folder = next;
        path += "/" + name;
        paths.push_back(path);
        // Levels count from 1: with depth 3 and fileLevels {1, 3}, the first and the third folder
        // get the file.
        if (folder >= 0 && fileLevels.count(level) != 0) {
            const int file = openat(folder, fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (file >= 0) {
                const ssize_t written = ::write(file, bytes.data(), bytes.size());
                (void)written;
                ::close(file);
            }
        }
    }
    if (folder >= 0)
        ::close(folder);
    return paths;
}

std::u16string U16(std::string_view utf8)
{
    return pathFromNative(utf8);
}

std::string U8(std::u16string_view text)
{
    return text::toUtf8(text);
}

std::string readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
