#include "preview/rendering/AttachmentFiles.h"

#include "base/FileWrite.h"
#include "base/NativePath.h"
#include "mailread/AttachmentFileName.h"
#include "preview/rendering/PreviewFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Beyond this many taken names the folder is not a place to keep both.
constexpr unsigned kMaxNumberedNames = 10000;

std::string joinPath(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

SavedFile failed(std::string path, int error)
{
    SavedFile result;
    result.path = std::move(path);
    result.exists = error == EEXIST;
    result.reason = describeFileError(error);
    return result;
}

SavedFile keepBoth(const NewFileWriter& write, const std::string& folder, const std::string& name, int mode)
{
    int error = EEXIST;
    for (unsigned n = 1; n <= kMaxNumberedNames && error == EEXIST; ++n) {
        const std::string path = joinPath(folder, numberedFileName(name, n));
        if (write(path, &error, mode))
            return SavedFile{true, false, path, {}};
    }
    return failed(joinPath(folder, name), error);
}

// The new file is written under a hidden random name and renamed over the old one, so the old
// file stays whole until the new one is, and a link at the name is replaced rather than followed.
SavedFile replace(const NewFileWriter& write, const std::string& folder, const std::string& name, int mode)
{
    const std::string path = joinPath(folder, name);
    const std::string partial = joinPath(folder, "." + pathToNative(newGuidString()) + ".part");
    int error = 0;
    if (!write(partial, &error, mode))
        return failed(path, error);
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        error = errno;
        std::remove(partial.c_str());
        return failed(path, error);
    }
    return SavedFile{true, false, path, {}};
}

}  // namespace

SavedFile saveAttachmentFile(const NewFileWriter& write, const std::string& folder, const std::string& name,
                             ExistingFile existing, bool privateFile)
{
    const int mode = privateFile ? 0600 : 0666;
    if (existing == ExistingFile::Replace)
        return replace(write, folder, name, mode);
    const std::string path = joinPath(folder, name);
    int error = 0;
    if (write(path, &error, mode))
        return SavedFile{true, false, path, {}};
    if (error == EEXIST && existing == ExistingFile::KeepBoth)
        return keepBoth(write, folder, name, mode);
    return failed(path, error);
}

std::string describeFileError(int error)
{
    if (error == EEXIST)
        return "A file of that name exists";
    return std::strerror(error);
}

bool writeNewFile(const std::string& path, std::string_view bytes, int* error, int mode)
{
    const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              static_cast<mode_t>(mode));
    int failure = handle < 0 ? errno : 0;
    if (handle >= 0) {
        errno = 0;
        const bool written = writeAll(handle, bytes);
        failure = written ? 0 : (errno != 0 ? errno : EIO);
        if (::close(handle) != 0 && failure == 0)
            failure = errno;
        if (failure != 0)
            ::unlink(path.c_str());
    }
    if (error)
        *error = failure;
    return failure == 0;
}

bool copyToNewFile(const std::string& source, const std::string& path, int* error, int mode)
{
    constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
    const int input = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (input < 0) {
        if (error)
            *error = errno;
        return false;
    }
    const int output = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              static_cast<mode_t>(mode));
    int failure = output < 0 ? errno : 0;
    if (output >= 0) {
        std::string block(kBlockBytes, '\0');
        for (;;) {
            const ssize_t got = ::read(input, block.data(), block.size());
            if (got <= 0) {
                failure = got < 0 ? errno : 0;
                break;
            }
            if (!writeAll(output, std::string_view(block.data(), static_cast<std::size_t>(got)))) {
                failure = errno != 0 ? errno : EIO;
                break;
            }
        }
        if (::close(output) != 0 && failure == 0)
            failure = errno;
        if (failure != 0)
            ::unlink(path.c_str());
    }
    ::close(input);
    if (error)
        *error = failure;
    return failure == 0;
}
