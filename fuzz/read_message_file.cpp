// Reads arbitrary bytes as a message file with the production reader and with
// the literal text-based rendering of the same rules, and fails when the two
// records differ.

#include "MessageHeaderReader.h"
#include "NativePath.h"
#include "ReferenceReader.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// A plain array, so an exit handler can still remove the file.
char g_scratchFile[] = "/tmp/zozfuzz-XXXXXX";

void RemoveScratchFile()
{
    unlink(g_scratchFile);
}

// One file for the whole run, removed at exit.
const std::string& ScratchFile()
{
    static const std::string path = [] {
        const int fd = mkstemp(g_scratchFile);
        if (fd >= 0) {
            close(fd);
            std::atexit(RemoveScratchFile);
        }
        return std::string(g_scratchFile);
    }();
    return path;
}

bool Same(const ST_EML_HEADER_INFO& a, const ST_EML_HEADER_INFO& b)
{
    return a.from == b.from && a.dateText == b.dateText && a.subject == b.subject && a.to == b.to &&
           a.attachments == b.attachments && a.messageId == b.messageId && a.filePath == b.filePath &&
           a.dateKnown == b.dateKnown && (!a.dateKnown || a.date == b.date);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(ScratchFile().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const std::u16string path = PathFromNative(ScratchFile());
    ST_EML_HEADER_INFO fast, literal;
    ReadMessageFile(fast, path);
    reference::ReadMessageFile(literal, path);
    if (!Same(fast, literal))
        std::abort();
    return 0;
}
