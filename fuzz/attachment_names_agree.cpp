// Differential target: the attachment names the list shows (the header reader's own scan of the
// MIME structure) against the names the preview gives the message's parts (its GMime parse).
// Inputs in which the reader finds no list field at all are skipped: the list gives such a file
// up before its attachments count. Fails, printing both, when the two differ.
// The message is kept in a memory file, rewritten for each input.

#include "base/AnsiText.h"
#include "base/Text.h"
#include "mailread/AttachmentFileName.h"
#include "mailread/MessageHeader.h"
#include "mailread/MessageHeaderReader.h"
#include "preview/mailcomponent/MessageContent.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

const std::string& messagePath()
{
    static const std::string path = [] {
        const int fd = memfd_create("message.eml", 0);
        if (fd < 0)
            std::abort();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

int messageHandle()
{
    return std::stoi(messagePath().substr(messagePath().rfind('/') + 1));
}

std::string previewNames(const std::string& path)
{
    MessageContent content;
    std::string names;
    if (!content.load(path, MessageContent::Reading::AttachmentsOnly))
        return names;
    for (const MessageAttachment& part : content.attachments()) {
        if (!names.empty())
            names += " <;> ";
        names += cleanAttachmentFileName(part.displayName, part.index + 1, part.mimeType);
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int handle = messageHandle();
    if (ftruncate(handle, 0) != 0 || pwrite(handle, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    std::u16string path;
    ansi::appendUtf8(path, messagePath());
    MessageHeader record;
    readMessageFile(record, path);
    if (hasNoListFields(record))
        return 0;
    const std::string listed = text::toUtf8(record.attachments);
    const std::string previewed = previewNames(messagePath());
    if (listed != previewed) {
        std::fprintf(stderr, "list:    %s\npreview: %s\n", listed.c_str(), previewed.c_str());
        std::abort();
    }
    return 0;
}
