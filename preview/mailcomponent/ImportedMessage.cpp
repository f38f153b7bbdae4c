/*
 * Loads a message file and copies its body and attachment names out as UTF-16; `message` is
 * cleared first, so a failed load leaves nothing of an earlier import.
 */
#include "preview/mailcomponent/ImportedMessage.h"

#include "preview/mailcomponent/MessageContent.h"
#include "preview/mailcomponent/MimeText.h"

bool ImportedMessage::import(const std::string& path, ImportedMessage& message)
{
    message = {};
    MessageContent content;
    if (!content.load(path))
        return false;
    message.bodyHtml = utf8ToU16(content.bodyHtml());  // a copy of up to 16 MB: once
    for (const MessageAttachment& attachment : content.attachments())
        message.attachmentNames.push_back(utf8ToU16(attachment.displayName));
    return true;
}
