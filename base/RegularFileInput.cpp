#include "base/RegularFileInput.h"

#include "base/LargeFileReader.h"
#include "base/NativePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a file that is not a regular file is, for the reason the user reads.
std::u16string fileKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return u"a folder";
    if (S_ISFIFO(mode))
        return u"a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"a device";
    if (S_ISSOCK(mode))
        return u"a socket";
    return u"a special file";
}

}  // namespace

RegularFileInput::~RegularFileInput()
{
    close();
}

bool RegularFileInput::open(const std::u16string& path, std::u16string* reason)
{
    close();
    m_problem.clear();
    std::u16string why;
    const std::string native = pathToNative(path);
    // Without O_NONBLOCK opening a named pipe waits for a writer, for ever.
    const int input = native.find('\0') != std::string::npos  // no file name holds a zero byte
        ? (errno = ENOENT, -1)
        : ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (input < 0) {
        const int code = errno;
        m_problem = formatSystemError(code);
        if (code == ENOENT)  // deleted or moved since the folder was listed
            why = u"The message file " + path + u" no longer exists " + systemReason(code) + u".";
        else
            why = path + u" cannot be opened " + systemReason(code) + u".";
    } else {
        struct stat info {};
        if (::fstat(input, &info) != 0) {
            const int code = errno;
            m_problem = formatSystemError(code);
            why = path + u" cannot be read " + systemReason(code) + u".";
        } else if (!S_ISREG(info.st_mode)) {
            m_problem = u"not a regular file (it is " + fileKind(info.st_mode) + u")";
            why = path + u" is " + m_problem + u".";
        } else {
            m_size = static_cast<std::int64_t>(info.st_size);
        }
    }
    if (why.empty()) {
        m_handle = input;
        return true;
    }
    if (input >= 0)
        ::close(input);
    if (reason)
        *reason = std::move(why);
    return false;
}

long RegularFileInput::read(char* buffer, std::size_t count)
{
    for (;;) {
        const ssize_t n = ::read(m_handle, buffer, count);
        if (n >= 0 || errno != EINTR)
            return static_cast<long>(n);
    }
}

int RegularFileInput::release()
{
    const int handle = m_handle;
    m_handle = -1;
    m_size = 0;
    return handle;
}

void RegularFileInput::close()
{
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
    m_size = 0;
}

std::u16string systemReason(int code)
{
    // Built by appending: GCC 12 warns falsely (-Wrestrict) about u"(" + text.
    std::u16string text = u"(";
    text += formatSystemError(code);
    text += u")";
    return text;
}
