#include "preview/rendering/OpenedMessage.h"

#include "mailread/AttachmentFileName.h"
#include "preview/mailcomponent/MessageContent.h"

OpenedMessage::OpenedMessage() = default;
OpenedMessage::~OpenedMessage() = default;

bool OpenedMessage::load(const std::string& messagePath, const std::string& tempFolder)
{
    const std::lock_guard lock(m_mutex);
    m_attachments.clear();
    m_copies = std::make_unique<AttachmentCopies>(tempFolder);
    m_content = std::make_unique<MessageContent>();
    if (!m_content->load(messagePath))
        return false;
    m_content->measureAttachmentSizes();
    for (const MessageAttachment& part : m_content->attachments()) {
        AttachmentEntry entry;
        entry.name = cleanAttachmentFileName(part.displayName, part.index + 1, part.mimeType);
        entry.size = part.size.value_or(0);
        entry.mimeType = part.mimeType;
        entry.origin = "part";
        m_attachments.push_back(std::move(entry));
    }
    return true;
}

bool OpenedMessage::isEnclosedMessage(std::size_t index) const
{
    if (index >= m_attachments.size())
        return false;
    const AttachmentEntry& entry = m_attachments[index];
    const std::string& name = entry.name;
    const bool emlName = name.size() > 4 && (name.compare(name.size() - 4, 4, ".eml") == 0 ||
                                             name.compare(name.size() - 4, 4, ".EML") == 0);
    return entry.mimeType == "message/rfc822" || emlName;
}

SavedFile OpenedMessage::save(std::size_t index, const std::string& folder, const std::string& name,
                              ExistingFile existing)
{
    const std::lock_guard lock(m_mutex);
    if (!m_content || index >= m_attachments.size())
        return SavedFile{false, false, folder, "The attachment is no longer available"};
    const std::string& fileName = name.empty() ? m_attachments[index].name : name;
    return saveAttachmentFile(*m_content, index, folder, fileName, existing);
}

bool OpenedMessage::privateCopy(std::size_t index, std::string& path, std::string& reason)
{
    const std::lock_guard lock(m_mutex);
    if (!m_content || index >= m_attachments.size()) {
        reason = "The attachment is no longer available";
        return false;
    }
    return m_copies->copyOf(*m_content, index, m_attachments[index].name, path, reason);
}

void OpenedMessage::removePrivateCopies()
{
    const std::lock_guard lock(m_mutex);
    if (m_copies)
        m_copies->removeAll();
}
