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

const std::string& ScratchFile()
{
    static const std::string path = [] {
        std::string pattern = "/tmp/zozfuzz-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd >= 0)
            close(fd);
        return pattern;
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
