/*
 * Converts the UTF-16 path to native form and delegates to a static parse, keeping no message
 * between calls.
 */
#include "preview/mailcomponent/MessageTextReader.h"

#include "base/NativePath.h"
#include "preview/mailcomponent/MessageContent.h"

bool MessageTextReader::readMessageText(const std::u16string& path, std::string& text, std::u16string& reason)
{
    return MessageContent::readText(pathToNative(path), text, &reason);
}
