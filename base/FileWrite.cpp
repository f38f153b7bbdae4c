/*
 * Writes bytes to descriptors and creates files whose failures are reported as errno values. Both
 * the in-memory and the file-copying variants go through the writeNewFile that takes a callback:
 * it owns the new descriptor, while the callback supplies the contents with writeAll or copyBytes.
 */
#include "base/FileWrite.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool writeAll(int handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write that moves nothing counts as a failure too; retrying it could loop forever.
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int copyBytes(int input, int output, std::uint64_t size, const std::atomic<bool>* cancel)
{
    constexpr std::uint64_t kKernelBlock = std::uint64_t{8} << 20;
    constexpr std::uint64_t kBufferBlock = std::uint64_t{1} << 20;
    std::vector<char> buffer;
    std::uint64_t left = size;
    while (left > 0 && !(cancel && cancel->load())) {
        // An empty buffer means the kernel is still copying. Null offsets make it advance both
        // descriptors' own positions, so read and write carry on exactly where it stopped.
        if (buffer.empty()) {
            const ssize_t moved = ::copy_file_range(input, nullptr, output, nullptr, std::min(left, kKernelBlock), 0);
            if (moved > 0) {
                left -= static_cast<std::uint64_t>(moved);
                continue;
            }
            if (moved < 0 && errno == EINTR)
                continue;
            // Not between these files (or nothing moved): read and write from here on.
            buffer.resize(std::clamp<std::uint64_t>(left, 1, kBufferBlock));
        }
        const ssize_t got = ::read(input, buffer.data(), std::min<std::uint64_t>(left, buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        // writeAll can fail without setting errno, when write returns 0. Clearing it first keeps
        // an older code from being reported; EIO stands in.
        errno = 0;
        if (!writeAll(output, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return errno != 0 ? errno : EIO;
        left -= static_cast<std::uint64_t>(got);
    }
    return 0;
}

bool writeNewFile(const std::string& path, int mode, int* error, const std::function<int(int handle)>& fill)
{
    const int handle =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    int failure = handle < 0 ? errno : 0;
    // With O_EXCL an existing file makes the open fail, so the unlink below only ever concerns a
    // file created here.
    if (handle >= 0) {
        failure = fill(handle);
        // Closing can report a late write error, but it must not replace an earlier failure from
        // `fill`.
        if (::close(handle) != 0 && failure == 0)
            failure = errno;
        if (failure != 0)
            ::unlink(path.c_str());
    }
    if (error)
        *error = failure;
    return failure == 0;
}

bool writeNewFile(const std::string& path, std::string_view bytes, int* error, int mode)
{
    return writeNewFile(path, mode, error, [bytes](int handle) {
        errno = 0;
        return writeAll(handle, bytes) ? 0 : (errno != 0 ? errno : EIO);
    });
}

bool copyOpenFileToNew(int input, const std::string& path, int mode, int* error)
{
    struct stat info {};
    int failure = input < 0 || ::fstat(input, &info) != 0 ? errno : 0;
    if (failure == 0 && !S_ISREG(info.st_mode))
        failure = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    const bool copied = failure == 0 && writeNewFile(path, mode, &failure, [&](int output) {
        // The size comes from the fstat above, so bytes added to the input during the copy are
        // left out.
        return copyBytes(input, output, static_cast<std::uint64_t>(info.st_size));
    });
    if (error)
        *error = failure;
    return copied;
}
