#include "base/LargeFileReader.h"

#include "base/NativePath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int64_t lengthOf(int fd)
{
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}

// strerror_r comes in a GNU flavour (returns the text) and a POSIX one (fills the buffer).
[[maybe_unused]] const char* errorTextOf(char* result, const char*)
{
    return result;
}

[[maybe_unused]] const char* errorTextOf(int result, const char* buffer)
{
    return result == 0 ? buffer : nullptr;
}

bool hasSystemText(int code, const char* text)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    (void)text;
    return strerrorname_np(code) != nullptr;  // independent of the language of the messages
#else
    char unknown[48];
    std::snprintf(unknown, sizeof unknown, "Unknown error %d", code);
    return std::strcmp(text, unknown) != 0;
#endif
}

}  // namespace

LargeFileReader::~LargeFileReader()
{
    m_errorText.clear();
    if (m_handle >= 0)
        ::close(m_handle);
}

bool LargeFileReader::open(const std::u16string& path)
{
    if (m_handle >= 0)
        close();
    m_errorText.clear();
    const std::string native = pathToNative(path);
    if (native.find('\0') != std::string::npos) {
        errno = ENOENT;  // no file name holds a zero byte
        setErrorFromSystem();
        return false;
    }
    // O_NONBLOCK keeps a FIFO with a message file's name from hanging the open;
    // regular files ignore it.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        setErrorFromSystem();
        return false;
    }
    // Exclusive use: refuse a file another open holds locked, and keep others out while open.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        errno = code;
        setErrorFromSystem();
        return false;
    }
    m_handle = fd;
    m_length = lengthOf(fd);
    return true;
}

int64_t LargeFileReader::getLength()
{
    m_errorText.clear();
    if (m_handle < 0) {
        setErrorFromSystem();
        return m_length;
    }
    return lengthOf(m_handle);
}

bool LargeFileReader::read(void* buffer, int64_t count)
{
    const size_t wanted = static_cast<uint32_t>(count);
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < wanted) {
        const ssize_t n = ::read(m_handle, out + done, wanted - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return true;
}

void LargeFileReader::close()
{
    m_errorText.clear();
    if (m_handle < 0) {
        setErrorFromSystem();
        return;
    }
    ::close(m_handle);
    m_handle = -1;
}

int LargeFileReader::setErrorFromSystem()
{
    const int code = errno;
    m_errorText = formatSystemError(code);
    return code;
}

std::u16string formatSystemError(int code)
{
    char buffer[256] = {};
    const char* text = errorTextOf(strerror_r(code, buffer, sizeof buffer), buffer);
    if (!text || !hasSystemText(code, text))
        return u"Unknown Error";
    // Message texts follow the locale's encoding, which is UTF-8 here.
    return pathFromNative(text);
}

int64_t LargeFileReader::lengthToRead()
{
    return m_length != 0 ? m_length : getLength();
}
