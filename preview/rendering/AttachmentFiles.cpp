#include "preview/rendering/AttachmentFiles.h"

#include "base/FileWrite.h"
#include "base/NativePath.h"
#include "mailread/AttachmentFileName.h"
#include "preview/rendering/PreviewFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Beyond this many taken names in a row the folder is not a place to keep both.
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

SavedFile keepBoth(const NewFileWriter& write, const std::string& folder, const std::string& name, int mode,
                   unsigned* nextNumber)
{
    int error = EEXIST;
    const unsigned first = nextNumber ? std::max(*nextNumber, 1u) : 1;
    for (unsigned n = first; n - first < kMaxNumberedNames && n < UINT_MAX && error == EEXIST; ++n) {
        const std::string path = joinPath(folder, numberedFileName(name, n));
        if (write(path, &error, mode)) {
            if (nextNumber)
                *nextNumber = n + 1;
            return SavedFile{true, false, path, {}};
        }
    }
    return failed(joinPath(folder, name), error);
}

// The new file is written under a hidden random name and renamed over the old one, so the old
// file stays whole until the new one is, and a link at the name is replaced rather than followed.
SavedFile replace(const NewFileWriter& write, const std::string& folder, const std::string& name, int mode)
{
    const std::string path = joinPath(folder, name);
    std::string hiddenName = ".";
    hiddenName += pathToNative(newGuidString());
    hiddenName += ".part";
    const std::string partial = joinPath(folder, hiddenName);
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
                             ExistingFile existing, bool privateFile, unsigned* nextNumber)
{
    const int mode = privateFile ? 0600 : 0666;
    if (existing == ExistingFile::Replace)
        return replace(write, folder, name, mode);
    const std::string path = joinPath(folder, name);
    int error = 0;
    if (write(path, &error, mode))
        return SavedFile{true, false, path, {}};
    if (error == EEXIST && existing == ExistingFile::KeepBoth)
        return keepBoth(write, folder, name, mode, nextNumber);
    return failed(path, error);
}

std::string describeFileError(int error)
{
    if (error == EEXIST)
        return "A file of that name exists";
    return std::strerror(error);
}

bool copyToNewFile(const std::string& source, const std::string& path, int* error, int mode)
{
    // Without O_NONBLOCK opening a named pipe waits for a writer; the copy then refuses it.
    const int input = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    const bool copied = copyOpenFileToNew(input, path, mode, error);
    if (input >= 0)
        ::close(input);
    return copied;
}
