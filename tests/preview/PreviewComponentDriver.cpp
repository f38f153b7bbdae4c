/*
 * Imports a message file with ImportedMessage and moves its page and attachment names into a
 * Preview; render first copies the file and then follows the same path through import.
 */
#include "tests/preview/PreviewComponentDriver.h"

#include "preview/mailcomponent/ImportedMessage.h"

#include <filesystem>

PreviewComponentDriver::Preview PreviewComponentDriver::render(const std::string& messagePath)
{
    const std::filesystem::path source(messagePath);
    // The counter gives every call its own folder, so messages with equal file names do not meet.
    const std::string copy = m_copies.makeDir(std::to_string(++m_copyCount)) + "/" + source.filename().string();
    std::error_code ignored;  // a file that cannot be copied fails to import, as the original would
    std::filesystem::copy_file(source, copy, ignored);
    return import(copy);
}

PreviewComponentDriver::Preview PreviewComponentDriver::import(const std::string& messagePath)
{
    Preview preview;
    preview.importedPath = messagePath;
    ImportedMessage message;
    preview.imported = ImportedMessage::import(messagePath, message);
    preview.html = std::move(message.bodyHtml);
    preview.attachmentNames = std::move(message.attachmentNames);
    return preview;
}
