#include "preview/mailcomponent/TnefReader.h"

#include "base/QuietStdout.h"

// The library's header declares C functions without saying so.
extern "C" {
#include <ytnef.h>
}

#include <memory>
#include <mutex>

namespace {

std::string textOf(const variableLength& value)
{
    if (!value.data || value.size == 0)
        return {};
    std::string text(reinterpret_cast<const char*>(value.data), value.size);
    const std::size_t end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
}

std::string fileNameOf(Attachment& attachment)
{
    variableLength* longName = MAPIFindProperty(&attachment.MAPI, PROP_TAG(PT_STRING8, PR_ATTACH_LONG_FILENAME));
    if (longName != MAPI_UNDEFINED && longName) {
        std::string name = textOf(*longName);
        if (!name.empty())
            return name;
    }
    return textOf(attachment.Title);
}

}  // namespace

std::vector<TnefReader::File> TnefReader::readFiles(const std::string& tnefBytes)
{
    std::vector<File> files;
    if (tnefBytes.empty())
        return files;
    auto tnef = std::make_unique<TNEFStruct>();
    TNEFInitialize(tnef.get());
    tnef->Debug = 0;
    std::string copy = tnefBytes;  // the parser takes a writable buffer
    int parsed = -1;
    {
        // The parser prints what it refuses on standard output; one parse at a time keeps it quiet.
        static std::mutex oneParse;
        const std::lock_guard lock(oneParse);
        const QuietStdout quiet;
        parsed = TNEFParseMemory(reinterpret_cast<BYTE*>(copy.data()), static_cast<long>(copy.size()), tnef.get());
    }
    if (parsed == 0) {
        for (Attachment* attachment = tnef->starting_attach.next; attachment; attachment = attachment->next) {
            if (!attachment->FileData.data)
                continue;
            files.push_back({fileNameOf(*attachment),
                             std::string(reinterpret_cast<const char*>(attachment->FileData.data),
                                         attachment->FileData.size)});
        }
    }
    TNEFFree(tnef.get());
    return files;
}
