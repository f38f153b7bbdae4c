/*
 * Finds and opens the separately stored attachments of a partially stored message. Listing and
 * opening both start at openMessageFolder, which derives the attachment folder from the message's
 * path, and then descend one folder at a time through openFolderBelow. Handle closes each
 * intermediate descriptor on every return path. takePartFiles works only on the list and touches
 * no file.
 */
#include "base/PartialMessageFiles.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kSuffix = ".partial.emlx";

// A descriptor closed when it goes out of scope.
class Handle {
public:
    explicit Handle(int fd = -1) : m_fd(fd) {}
    ~Handle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int get() const { return m_fd; }
    // Gives up ownership: the destructor then sees -1 and closes nothing.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// A slash or ".." would let a name leave the folder it is opened in, and O_NOFOLLOW guards only
// the last component of a path.
bool isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// The folder below `folder` named `name`, never through a link.
int openFolderBelow(int folder, const std::string& name)
{
    if (!isPlainName(name)) {
        errno = ENOENT;
        return -1;
    }
    return ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The "Attachments/N" folder of the message, or -1.
int openMessageFolder(const std::string& messagePath)
{
    const std::size_t slash = messagePath.rfind('/');
    const std::string_view fileName =
        slash == std::string::npos ? std::string_view(messagePath) : std::string_view(messagePath).substr(slash + 1);
    // The size test demands at least one character before the suffix; without it an empty number
    // would pass the digit check below, since all_of is true for an empty range.
    if (fileName.size() <= kSuffix.size() || !fileName.ends_with(kSuffix)) {
        errno = ENOENT;
        return -1;
    }
    const std::string number(fileName.substr(0, fileName.size() - kSuffix.size()));
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        errno = ENOENT;
        return -1;
    }
    // The mailbox is the folder above the message's own ("Messages").
    const std::string messages = slash == std::string::npos ? std::string(".") : messagePath.substr(0, slash);
    // "/box/Messages/12.partial.emlx" gives "/box/Messages/..", and a message directly in the
    // root, whose folder part is empty, gives "/".
    const std::string mailbox = messages.empty() ? std::string("/") : messages + "/..";
    const Handle box(::open(mailbox.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (box.get() < 0)
        return -1;
    const Handle attachments(openFolderBelow(box.get(), "Attachments"));
    if (attachments.get() < 0)
        return -1;
    return openFolderBelow(attachments.get(), number);
}

// The names of the entries of the folder `fd` (which stays open), without "." and "..".
std::vector<std::string> entryNames(int fd)
{
    std::vector<std::string> names;
    // closedir closes the descriptor it reads from, so it gets a duplicate. Both share one read
    // position, so a second listing of the same `fd` would start where the first ended.
    const int copy = ::dup(fd);
    if (copy < 0)
        return names;
    DIR* folder = ::fdopendir(copy);
    if (!folder) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        if (isPlainName(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    ::closedir(folder);
    // readdir promises no order. Names sort as text, so part "10" comes before "2".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<PartialMessageFile> partialMessageFiles(const std::string& messagePath)
{
    std::vector<PartialMessageFile> files;
    const Handle message(openMessageFolder(messagePath));
    if (message.get() < 0)
        return files;
    for (const std::string& part : entryNames(message.get())) {
        const Handle partFolder(openFolderBelow(message.get(), part));
        if (partFolder.get() < 0)
            continue;  // a file, or a link, where a part's folder belongs
        for (const std::string& name : entryNames(partFolder.get())) {
            struct stat status {};
            // A link is examined itself rather than its target, and so fails the regular file
            // test.
            if (::fstatat(partFolder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
                files.push_back({part, name, static_cast<std::uint64_t>(status.st_size)});
        }
    }
    return files;
}

int openPartialMessageFile(const std::string& messagePath, const PartialMessageFile& file)
{
    // The folders are opened afresh, since they may have changed after the listing.
    const Handle message(openMessageFolder(messagePath));
    if (message.get() < 0)
        return -1;
    const Handle partFolder(openFolderBelow(message.get(), file.part));
    if (partFolder.get() < 0 || !isPlainName(file.name))
        return -1;
    // Without blocking: a FIFO put there since the listing must not hold the reader.
    Handle opened(::openat(partFolder.get(), file.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (opened.get() < 0)
        return -1;
    struct stat status {};
    // Checking the open descriptor rather than the name ensures that the file tested is the one
    // returned.
    if (::fstat(opened.get(), &status) != 0)
        return -1;
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    // Now known to be a regular file, it is handed over in ordinary blocking mode.
    const int flags = ::fcntl(opened.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(opened.get(), F_SETFL, flags & ~O_NONBLOCK);
    // The caller must close the descriptor.
    return opened.release();
}

std::vector<PartialMessageFile> takePartFiles(std::vector<PartialMessageFile>& files, std::string_view partNumber)
{
    std::vector<PartialMessageFile> taken;
    if (partNumber.empty())
        return taken;
    // Both groups keep their order: parts 1.2, 2, 1.2, 3 with "1.2" leave 2, 3 in `files` and
    // return the two others.
    const auto stays = std::stable_partition(files.begin(), files.end(),
                                             [partNumber](const PartialMessageFile& file) { return file.part != partNumber; });
    taken.assign(std::make_move_iterator(stays), std::make_move_iterator(files.end()));
    files.erase(stays, files.end());
    return taken;
}
