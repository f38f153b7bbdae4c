/*
 * Keeps a loaded message together with two parallel lists, the entries shown to the user and the
 * sources their bytes come from, and writes an attachment out on request. Loading fills both lists
 * in step, so one index serves both. Saving and opening turn that index into a writer that takes
 * the bytes from a message part, from memory or from a file beside the original message, and hand
 * it to the code that chooses the target. load, save, privateCopy and removePrivateCopies take the
 * same mutex, so they run one at a time.
 */
#include "preview/rendering/OpenedMessage.h"

#include "base/FileWrite.h"
#include "mailread/AttachmentFileName.h"
#include "preview/mailcomponent/MessageContent.h"
#include "preview/mailcomponent/TnefReader.h"

#include <cerrno>

#include <unistd.h>

OpenedMessage::OpenedMessage() = default;
OpenedMessage::~OpenedMessage() = default;

bool OpenedMessage::load(const std::string& messagePath, const std::string& tempFolder,
                         const std::string& originalPath, std::u16string* reason)
{
    // A second load starts over: the lists, the numbering and the previous AttachmentCopies object
    // go before the new message is read. After a failed load the empty list makes save and
    // privateCopy refuse each index.
    const std::lock_guard lock(m_mutex);
    m_attachments.clear();
    m_sources.clear();
    m_copies = std::make_unique<AttachmentCopies>(tempFolder);
    m_nextNumbers.clear();
    m_content = std::make_unique<MessageContent>();
    // The preview's page has the body: only the attachments are read here.
    if (!m_content->load(messagePath, MessageContent::Reading::AttachmentsOnly, reason))
        return false;
    m_content->measureAttachmentSizes();
    std::vector<PartialMessageFile> files;
    if (!originalPath.empty())
        files = partialMessageFiles(originalPath);
    for (const MessageAttachment& part : m_content->attachments()) {
        if (TnefReader::isTnefPart(part.mimeType, part.displayName))
            addTnefFiles(part);
        // Files found for this part number take its place in the list, and the part itself is then
        // left out.
        const std::vector<PartialMessageFile> standIns = takePartFiles(files, part.partNumber);
        if (standIns.empty())
            addPart(part);
        for (const PartialMessageFile& file : standIns)
            addPartialFile(originalPath, file);
    }
    // Whatever is still in files once the parts are through goes to the end of the list.
    for (const PartialMessageFile& file : files)
        addPartialFile(originalPath, file);
    return true;
}

void OpenedMessage::addPartialFile(const std::string& originalPath, const PartialMessageFile& file)
{
    AttachmentEntry entry;
    // The number passed is the entry's place in the list: with two entries already there it is 3.
    entry.name = cleanAttachmentFileName(file.name, m_attachments.size() + 1, "application/octet-stream");
    entry.size = file.size;
    entry.mimeType = "application/octet-stream";
    entry.origin = "partial";
    m_attachments.push_back(std::move(entry));
    m_sources.push_back(Source{0, false, {}, originalPath, file});
}

void OpenedMessage::addPart(const MessageAttachment& part)
{
    AttachmentEntry entry;
    // An unnamed part is numbered by its place among the message's parts, as the list names it.
    entry.name = cleanAttachmentFileName(part.displayName, part.index + 1, part.mimeType);
    entry.size = part.size.value_or(0);
    entry.mimeType = part.mimeType;
    entry.origin = "part";
    m_attachments.push_back(std::move(entry));
    m_sources.push_back(Source{part.index, false, {}, {}, {}});
}

// A damaged TNEF part gives no files; the part itself is still listed.
void OpenedMessage::addTnefFiles(const MessageAttachment& part)
{
    std::string tnef;
    if (!m_content->attachmentBytes(part.index, tnef, MessageContent::kMaxTnefBytes))
        return;
    for (TnefReader::File& file : TnefReader::readFiles(tnef)) {
        AttachmentEntry entry;
        entry.name = cleanAttachmentFileName(file.name, m_attachments.size() + 1, "application/octet-stream");
        entry.size = file.bytes.size();
        entry.mimeType = "application/octet-stream";
        entry.origin = "tnef";
        m_attachments.push_back(std::move(entry));
        // The bytes move into the source here, so the entry's size has to be read before this.
        m_sources.push_back(Source{part.index, true, std::move(file.bytes), {}, {}});
    }
}

// The lambdas hold references into m_sources and m_content, so a writer must be used before the
// next load and while the mutex is held; save and privateCopy do both.
NewFileWriter OpenedMessage::writerFor(std::size_t index) const
{
    const Source& source = m_sources[index];
    if (!source.message.empty())
        return [&source](const std::string& path, int* error, int mode) {
            const int input = openPartialMessageFile(source.message, source.partial);
            const bool copied = copyOpenFileToNew(input, path, mode, error);
            if (input >= 0)
                ::close(input);
            return copied;
        };
    if (source.inMemory)
        return [&source](const std::string& path, int* error, int mode) {
            return writeNewFile(path, source.bytes, error, mode);
        };
    const MessageContent& content = *m_content;
    return [&content, &source](const std::string& path, int* error, int mode) {
        return content.writeAttachment(source.part, path, error, mode);
    };
}

bool OpenedMessage::isPartsCut() const
{
    return m_content && m_content->isPartsCut();
}

bool OpenedMessage::isEnclosedMessage(std::size_t index) const
{
    if (index >= m_attachments.size())
        return false;
    const AttachmentEntry& entry = m_attachments[index];
    const std::string& name = entry.name;
    // The name needs something before the ending: a.eml counts, .eml alone does not.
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
    // The key joins folder and name, so x.txt saved into /a is counted apart from x.txt saved into
    // /b. A new key starts at 0, and load clears them all.
    unsigned& nextNumber = m_nextNumbers[folder + '/' + fileName];
    return saveAttachmentFile(writerFor(index), folder, fileName, existing, false, &nextNumber);
}

bool OpenedMessage::privateCopy(std::size_t index, std::string& path, std::string& reason)
{
    const std::lock_guard lock(m_mutex);
    if (!m_content || index >= m_attachments.size()) {
        reason = "The attachment is no longer available";
        return false;
    }
    return m_copies->copyOf(writerFor(index), index, m_attachments[index].name, path, reason);
}

void OpenedMessage::removePrivateCopies()
{
    const std::lock_guard lock(m_mutex);
    if (m_copies)
        m_copies->removeAll();
}
