// Reads arbitrary bytes as a message file with the production reader and with
// the literal text-based rendering of the same rules, and fails when the two
// records differ. Above kReferenceLimit only the production reader runs: the
// literal rendering copies and rescans the rest of the text per header line,
// so its cost grows with the square of the input.

#include "mailread/MessageHeaderReader.h"
#include "base/NativePath.h"
#include "tests/support/ReferenceReader.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t kReferenceLimit = 4096;

// One in-memory file for the whole run, opened by both readers through its
// /proc name: no disk writes per input, and nothing left behind after a crash.
int scratchFile()
{
    static const int fd = [] {
        const int made = memfd_create("zozfuzz-message", MFD_CLOEXEC);
        if (made < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        return made;
    }();
    return fd;
}

void replace(int fd, const uint8_t* data, size_t size)
{
    if (ftruncate(fd, 0) != 0)
        std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
    }
}

bool same(const MessageHeader& a, const MessageHeader& b)
{
    return a.from == b.from && a.dateText == b.dateText && a.subject == b.subject && a.to == b.to &&
           a.attachments == b.attachments && a.messageId == b.messageId && a.filePath == b.filePath &&
           a.dateKnown == b.dateKnown && (!a.dateKnown || a.date == b.date);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = scratchFile();
    replace(fd, data, size);
    static const std::u16string path = pathFromNative("/proc/self/fd/" + std::to_string(fd));
    MessageHeader fast;
    readMessageFile(fast, path);
    if (size > kReferenceLimit)
        return 0;
    MessageHeader literal;
    reference::readMessageFile(literal, path);
    if (!same(fast, literal))
        std::abort();
    return 0;
}
